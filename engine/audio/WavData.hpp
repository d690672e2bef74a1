#pragma once
// Uncompressed PCM sound as read from a RIFF/WAVE file: 8-bit unsigned or 16-bit signed samples,
// mono or stereo, frames interleaved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<std::uint8_t> pcm;

  std::size_t frameCount() const;
  float seconds() const;
  // One sample scaled to the 16-bit range, whatever the stored width.
  int SampleAt(std::size_t frame, int channel) const;
  // Largest absolute sample value over every channel.
  int Peak() const;

  // Reads a whole file image. False, with the reason in `error`, for anything that is not PCM
  // 8/16-bit mono/stereo or is cut short before its first sample.
  static bool Parse(const std::vector<std::uint8_t>& bytes, WavData& out, std::string& error);
  // The file image of this sound (a plain 16-byte format chunk, then the data chunk).
  std::vector<std::uint8_t> Encode() const;
};

}  // namespace engine

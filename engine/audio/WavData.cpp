#include "engine/audio/WavData.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_SAMPLE_RATE = 384000;

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

bool ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "format chunk too short";
    return false;
  }
  f.tag = Read16(p);
  f.channels = Read16(p + 2);
  f.sampleRate = static_cast<int>(std::min<std::uint32_t>(Read32(p + 4), MAX_SAMPLE_RATE + 1));
  f.blockAlign = Read16(p + 12);
  f.bits = Read16(p + 14);
  if (f.tag == FORMAT_EXTENSIBLE) {
    // The real format is the first two bytes of the sub-format GUID.
    if (size < 40) {
      error = "extensible format chunk too short";
      return false;
    }
    f.tag = Read16(p + 24);
  }
  if (f.tag != FORMAT_PCM) {
    error = "not PCM (format " + std::to_string(f.tag) + ")";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = "unsupported channel count " + std::to_string(f.channels);
    return false;
  }
  if (f.bits != 8 && f.bits != 16) {
    error = "unsupported sample width " + std::to_string(f.bits);
    return false;
  }
  if (f.sampleRate <= 0 || f.sampleRate > MAX_SAMPLE_RATE) {
    error = "bad sample rate " + std::to_string(f.sampleRate);
    return false;
  }
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "inconsistent block size " + std::to_string(f.blockAlign);
    return false;
  }
  return true;
}

}  // namespace

std::size_t WavData::frameCount() const {
  const int block = channels * bitsPerSample / 8;
  return block > 0 ? pcm.size() / static_cast<std::size_t>(block) : 0;
}

float WavData::seconds() const {
  return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.0f;
}

int WavData::SampleAt(std::size_t frame, int channel) const {
  const std::size_t index = frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
  if (bitsPerSample == 8) return index < pcm.size() ? (static_cast<int>(pcm[index]) - 128) * 256 : 0;
  const std::size_t at = index * 2;
  if (at + 1 >= pcm.size()) return 0;
  return static_cast<std::int16_t>(Read16(&pcm[at]));
}

int WavData::Peak() const {
  int peak = 0;
  const std::size_t frames = frameCount();
  for (std::size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(SampleAt(f, c)));
  }
  return peak;
}

bool WavData::Parse(const std::vector<std::uint8_t>& bytes, WavData& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  Format format;
  bool haveFormat = false;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::uint32_t declared = Read32(chunk + 4);
    const std::size_t available = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (declared > available) {
        error = "format chunk cut short";
        return false;
      }
      if (!ReadFormat(chunk + 8, declared, format, error)) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return false;
      }
      // A writer that was stopped early leaves a wrong length; keep the whole frames present.
      std::size_t size = std::min<std::size_t>(declared, available);
      size -= size % static_cast<std::size_t>(format.blockAlign);
      if (size == 0) {
        error = "no samples";
        return false;
      }
      out.sampleRate = format.sampleRate;
      out.channels = format.channels;
      out.bitsPerSample = format.bits;
      out.pcm.assign(chunk + 8, chunk + 8 + size);
      return true;
    }
    if (declared > available) break;
    pos += 8 + declared + (declared & 1u);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

std::vector<std::uint8_t> WavData::Encode() const {
  std::vector<std::uint8_t> out;
  const std::uint32_t block = static_cast<std::uint32_t>(channels * bitsPerSample / 8);
  out.reserve(44 + pcm.size());
  PutTag(out, "RIFF");
  Put32(out, static_cast<std::uint32_t>(36 + pcm.size() + (pcm.size() & 1u)));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, FORMAT_PCM);
  Put16(out, static_cast<std::uint32_t>(channels));
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate) * block);
  Put16(out, block);
  Put16(out, static_cast<std::uint32_t>(bitsPerSample));
  PutTag(out, "data");
  Put32(out, static_cast<std::uint32_t>(pcm.size()));
  const std::size_t header = out.size();
  out.resize(header + pcm.size() + (pcm.size() & 1u), 0);
  if (!pcm.empty()) std::memcpy(out.data() + header, pcm.data(), pcm.size());
  return out;
}

}  // namespace engine

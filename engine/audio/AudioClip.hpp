#pragma once
// A sound loaded once from the resources ("Brevo/Sounds/button" is Brevo/Sounds/button.wav) and
// shared by every source that plays it. Its OpenAL buffer belongs to the AudioSystem that loaded
// it; without an output device the clip keeps only its samples, which still give its length.
#include "engine/audio/WavData.hpp"

#include <memory>
#include <string>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, WavData data);

  // The clip at a resource path through the current engine's cache; nullptr (logged once per
  // path) when the file is missing or not a sound it can read.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  const std::string& name() const { return name_; }
  const WavData& data() const { return data_; }
  float length() const { return data_.seconds(); }
  int frequency() const { return data_.sampleRate; }
  int channels() const { return data_.channels; }

  // The OpenAL buffer, 0 while the engine runs silent.
  unsigned buffer() const { return buffer_; }

 private:
  friend class AudioSystem;
  std::string name_;
  WavData data_;
  unsigned buffer_ = 0;
};

}  // namespace engine

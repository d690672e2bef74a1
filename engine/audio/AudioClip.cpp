#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, WavData data) : name_(std::move(name)), data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) { return AudioSystem::Get().LoadClip(path); }

}  // namespace engine

#include "engine/audio/AudioSystem.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::atomic<bool> libraryUsed{false};
constexpr const char* const WAV_EXTENSIONS[] = {".wav", nullptr};
constexpr std::streamoff MAX_CLIP_BYTES = 64 * 1024 * 1024;

ALCdevice* AsDevice(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* AsContext(void* c) { return static_cast<ALCcontext*>(c); }

bool ReadFile(const std::string& file, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || size > MAX_CLIP_BYTES) {
    error = "file too large";
    return false;
  }
  in.seekg(0);
  bytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) {
    error = "read failed";
    return false;
  }
  return true;
}

ALenum FormatOf(const WavData& d) {
  if (d.channels == 1) return d.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return d.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() { Close(); }

AudioSystem& AudioSystem::Get() { return Engine::Get().Service<AudioSystem>(); }

AudioSystem* AudioSystem::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindService<AudioSystem>() : nullptr;
}

bool AudioSystem::LibraryUsed() { return libraryUsed.load(); }

bool AudioSystem::Open(AudioOutput output, const std::string& deviceName) {
  if (opened_) {
    if (output != output_) Log::Warn("audio: output already open, keeping it");
    return !silent();
  }
  opened_ = true;
  switch (output) {
    case AudioOutput::Device: return OpenDevice(deviceName);
    case AudioOutput::FrameDriven: return OpenLoopback();
    case AudioOutput::Silent: output_ = AudioOutput::Silent; return false;
  }
  return false;
}

void AudioSystem::EnsureOpen() {
  if (!opened_) Open(AudioOutput::Device);
}

bool AudioSystem::silent() {
  EnsureOpen();
  return output_ == AudioOutput::Silent;
}

bool AudioSystem::MakeContext(const int* attributes) {
  context_ = alcCreateContext(AsDevice(device_), attributes);
  if (!context_ || alcMakeContextCurrent(AsContext(context_)) != ALC_TRUE) {
    if (context_) alcDestroyContext(AsContext(context_));
    context_ = nullptr;
    alcCloseDevice(AsDevice(device_));
    device_ = nullptr;
    return false;
  }
  return true;
}

bool AudioSystem::OpenDevice(const std::string& deviceName) {
  libraryUsed = true;
  device_ = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device_) {
    RunSilent(deviceName.empty() ? "the default device did not open" : "device " + deviceName + " did not open");
    return false;
  }
  if (!MakeContext(nullptr)) {
    RunSilent("no context on the device");
    return false;
  }
  output_ = AudioOutput::Device;
  Log::Debug("audio: playing on {}", alcGetString(AsDevice(device_), ALC_DEVICE_SPECIFIER));
  return true;
}

bool AudioSystem::OpenLoopback() {
  libraryUsed = true;
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    RunSilent("no loopback support");
    return false;
  }
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
  device_ = openLoopback ? openLoopback(nullptr) : nullptr;
  if (!device_ || !renderSamples_) {
    RunSilent("the loopback device did not open");
    return false;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, MIX_RATE, 0};
  if (!MakeContext(attributes)) {
    RunSilent("no context on the loopback device");
    return false;
  }
  output_ = AudioOutput::FrameDriven;
  renderDebt_ = 0.0;
  Engine::Get().AddSystem(Stage::EndOfFrame, this);
  return true;
}

void AudioSystem::RunSilent(const std::string& reason) {
  output_ = AudioOutput::Silent;
  renderSamples_ = nullptr;
  if (silentLogged_) return;
  silentLogged_ = true;
  Log::Warn("audio: no device, running silent ({})", reason);
}

void AudioSystem::Close() {
  if (!opened_) return;
  if (output_ == AudioOutput::FrameDriven) {
    if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
  }
  if (context_) {
    for (unsigned id : sources_) {
      ALuint name = id;
      alSourceStop(name);
      alDeleteSources(1, &name);
    }
    for (auto& [path, clip] : clips_) {
      if (clip && clip->buffer_) {
        ALuint name = clip->buffer_;
        alDeleteBuffers(1, &name);
        clip->buffer_ = 0;
      }
    }
    if (alcGetCurrentContext() == AsContext(context_)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    context_ = nullptr;
  }
  if (device_) alcCloseDevice(AsDevice(device_));
  device_ = nullptr;
  renderSamples_ = nullptr;
  sources_.clear();
  clips_.clear();
  opened_ = false;
  output_ = AudioOutput::Silent;
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
  EnsureOpen();
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::shared_ptr<AudioClip>& slot = clips_[path];
  const std::string file = Resources::Resolve(path, WAV_EXTENSIONS);
  if (file.empty()) {
    Log::Warn("audio clip not found: {}", path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  std::string error;
  WavData data;
  if (!ReadFile(file, bytes, error) || !WavData::Parse(bytes, data, error)) {
    Log::Error("audio clip unreadable: {} ({}): {}", path, file, error);
    return nullptr;
  }
  slot = std::make_shared<AudioClip>(path, std::move(data));
  Upload(*slot);
  return slot;
}

void AudioSystem::Upload(AudioClip& clip) {
  if (!context_) return;
  alGetError();
  ALuint name = 0;
  alGenBuffers(1, &name);
  const WavData& d = clip.data_;
  alBufferData(name, FormatOf(d), d.pcm.data(), static_cast<ALsizei>(d.pcm.size()), d.sampleRate);
  if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
    Log::Error("audio clip not accepted by the mixer: {} (error {})", clip.name_, err);
    if (name) alDeleteBuffers(1, &name);
    return;
  }
  clip.buffer_ = name;
}

unsigned AudioSystem::CreateSource() {
  if (silent() || !context_) return 0;
  alGetError();
  ALuint name = 0;
  alGenSources(1, &name);
  if (alGetError() != AL_NO_ERROR || name == 0) {
    // Said once: when every source is taken it stays so for many plays in a row.
    if (!outOfSourcesLogged_) {
      Log::Error("audio: no free source, {} in use; further sounds stay silent", sources_.size());
    }
    outOfSourcesLogged_ = true;
    return 0;
  }
  outOfSourcesLogged_ = false;
  sources_.insert(name);
  return name;
}

void AudioSystem::ReleaseSource(unsigned id) {
  if (!OwnsSource(id)) return;
  ALuint name = id;
  alSourceStop(name);
  alSourcei(name, AL_BUFFER, 0);
  alDeleteSources(1, &name);
  sources_.erase(id);
}

void AudioSystem::StartCapture() {
  capturing_ = true;
  captured_.clear();
}

std::vector<std::int16_t> AudioSystem::TakeCaptured() {
  std::vector<std::int16_t> out;
  out.swap(captured_);
  return out;
}

void AudioSystem::OnApplicationPause(bool paused) {
  if (paused == inBackground_) return;
  inBackground_ = paused;
  if (output_ != AudioOutput::Device || !device_) return;
  ALCdevice* device = AsDevice(device_);
  const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
  using PauseFunction = void(ALC_APIENTRY*)(ALCdevice*);
  auto fn = alcIsExtensionPresent(device, "ALC_SOFT_pause_device")
                ? reinterpret_cast<PauseFunction>(alcGetProcAddress(device, name))
                : nullptr;
  if (fn == nullptr) {
    if (!pauseMissingLogged_) Log::Warn("audio: the device cannot pause; sound goes on in the background");
    pauseMissingLogged_ = true;
    return;
  }
  fn(device);
}

void AudioSystem::Run(Stage /*stage*/, float /*dt*/) {
  if (output_ != AudioOutput::FrameDriven || !renderSamples_ || inBackground_) return;
  // Mix by real (unscaled) frame time: sound does not slow down with the game clock.
  renderDebt_ += static_cast<double>(Engine::Get().time().unscaledDeltaTime) * MIX_RATE;
  const double whole = std::floor(renderDebt_);
  renderDebt_ -= whole;
  if (whole > 0) Render(static_cast<std::size_t>(whole));
}

void AudioSystem::Render(std::size_t frames) {
  mixBuffer_.resize(frames * MIX_CHANNELS);
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_);
  render(AsDevice(device_), mixBuffer_.data(), static_cast<ALCsizei>(frames));
  if (capturing_) captured_.insert(captured_.end(), mixBuffer_.begin(), mixBuffer_.end());
}

}  // namespace engine

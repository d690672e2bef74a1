#pragma once
// The engine's sound output: one OpenAL device and context per engine, opened on first use, and
// the cache of loaded clips. When no device can be opened the engine runs silent: sources keep
// their state and a one-shot still "plays" for its clip's length, so game logic that waits for a
// sound to end behaves the same with or without speakers.
//
// Outputs:
//   Device       the default (or a named) playback device, mixed in real time by OpenAL.
//   FrameDriven  an OpenAL loopback device mixed by the engine at the end of every frame with the
//                frame's unscaled time; playback follows engine frames exactly (tests, recording).
//   Silent       no OpenAL at all.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Engine.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

enum class AudioOutput { Device, FrameDriven, Silent };

class AudioSystem : public EngineService, public FrameSystem {
 public:
  static constexpr int MIX_RATE = 44100;
  static constexpr int MIX_CHANNELS = 2;

  AudioSystem();
  ~AudioSystem() override;

  // The current engine's audio, created on first use.
  static AudioSystem& Get();
  // Without creating it (for clean-up paths).
  static AudioSystem* Find();

  // Chooses the output. Only the first choice counts until Close(); using audio before any
  // choice opens the default device. False when the engine ends up silent.
  bool Open(AudioOutput output = AudioOutput::Device, const std::string& deviceName = "");
  // Releases every source and buffer and the device (a wave-file device finishes its file here).
  // The next use of audio opens the default device again.
  void Close();

  bool isOpen() const { return opened_; }
  // True when running without OpenAL (opens the default device first if nothing is open).
  bool silent();
  AudioOutput output() const { return output_; }

  // Clips by resource path, loaded once; misses are remembered so a missing file is logged once.
  std::shared_ptr<AudioClip> LoadClip(const std::string& path);

  // Frame-driven output only: collect the mixed stereo 16-bit frames from now on.
  void StartCapture();
  std::vector<std::int16_t> TakeCaptured();

  // Source names for AudioSource; 0 when silent or out of sources.
  unsigned CreateSource();
  void ReleaseSource(unsigned id);
  bool OwnsSource(unsigned id) const { return id != 0 && sources_.count(id) != 0; }
  std::size_t sourceCount() const { return sources_.size(); }

  void Run(Stage stage, float dt) override;
  // In the background the output stands still: the device stops mixing (a frame-driven output
  // mixes nothing), and every sound goes on from where it was when the app comes back.
  void OnApplicationPause(bool paused) override;

  // Whether this process has called into OpenAL yet (OpenAL reads its configuration and
  // environment only at its first use).
  static bool LibraryUsed();

 private:
  void EnsureOpen();
  bool OpenDevice(const std::string& deviceName);
  bool OpenLoopback();
  bool MakeContext(const int* attributes);
  void RunSilent(const std::string& reason);
  void Upload(AudioClip& clip);
  void Render(std::size_t frames);

  bool opened_ = false;
  AudioOutput output_ = AudioOutput::Silent;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT of the loopback device
  bool silentLogged_ = false;
  bool outOfSourcesLogged_ = false;
  double renderDebt_ = 0.0;
  bool capturing_ = false;
  bool inBackground_ = false;
  bool pauseMissingLogged_ = false;
  std::vector<std::int16_t> captured_;
  std::vector<std::int16_t> mixBuffer_;
  std::unordered_set<unsigned> sources_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace engine

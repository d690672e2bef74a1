#pragma once
// Plays one clip: loop, volume, pitch, play on enable, pause/resume/stop, and whether it is still
// sounding. The OpenAL source is made on first use and released when the component is destroyed.
// While the engine runs silent the component keeps the same state: a one-shot counts as playing
// until its clip's length (at its pitch) of unscaled frame time has passed.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

#include <memory>
#include <string>

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  std::string TypeName() const override { return "AudioSource"; }

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);
  bool loop() const { return loop_; }
  void SetLoop(bool on);
  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // kept above zero: OpenAL refuses a pitch of 0 or less
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  // 0 plays flat in both ears. The game has no positional sound, so any value above 0 only places
  // the sound where the object is at that moment, without distance fading.
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float b);

  // From the start (again, when already playing). Nothing happens without a clip.
  void Play();
  void Pause();
  // Continues a paused sound; does nothing otherwise.
  void UnPause();
  void Stop();
  bool isPlaying() const;
  bool isPaused() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class State { Stopped, Playing, Paused };
  // The live OpenAL source, 0 when silent; create makes one when missing.
  unsigned Native(bool create);
  void ApplyAll(unsigned id);
  void Release();
  float SilentElapsed() const;
  static float Now();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playOnAwake_ = true;
  float spatialBlend_ = 0.0f;

  unsigned source_ = 0;
  bool bufferBound_ = false;
  State state_ = State::Stopped;
  // Silent bookkeeping: when the current stretch of playing began, and what was played before it.
  float playStarted_ = 0.0f;
  float playedBefore_ = 0.0f;
};

}  // namespace engine

#pragma once
// The one place the game makes sound and vibrates. Effects and music by key, each on its own
// scene object that survives scene changes; the player keeps what it started (oldest first) to
// pause, resume, stop and sweep it. Three stored switches: "effect_on", "music_on", "vibrate_on"
// (on only when the stored number is exactly 1, on when absent). Vibration goes to the SDK.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <string>
#include <vector>

namespace brevo {

class AudioPlayer : public PersistentSingleton<AudioPlayer> {
 public:
  static constexpr const char* AUDIO_PREFIX = "Sounds/";
  static constexpr const char* EFFECT_ON_KEY = "effect_on";
  static constexpr const char* MUSIC_ON_KEY = "music_on";
  static constexpr const char* VIBRATE_ON_KEY = "vibrate_on";
  static constexpr float MUSIC_VOLUME = 0.3f;

  static std::string GetAudioName(const std::string& key);

  void PlayEffectByKey(const std::string& key);
  void PlayEffectByKey(const std::string& key, bool loop, float pitch);
  void PlayMusicByKey(const std::string& key, bool loop);

  bool IsPlayingEffect(const std::string& key) const;
  // The newest effect with this audio name, or nullptr.
  engine::AudioSource* GetEffectByName(const std::string& audioName) const;
  bool IsMusicPlaying() const;

  // From the oldest: stops every match, or only the first when `all` is false. The sweep
  // removes them afterwards.
  void StopEffectByKey(const std::string& key, bool all);
  void StopMusic(const std::string& key);
  void StopMusics();
  void StopAllEffects();
  void PauseMusics();
  void ResumeMusics();
  // Forgets the effects without stopping them (a scene is going away); they finish on their own.
  void ClearAll();

  bool IsEffectOn() const;
  void SetEffectOn(bool on);
  bool IsMusicOn() const;
  void SetMusicOn(bool on);
  bool IsVibrateOn() const;
  void SetVibrateOn(bool on);

  void VibrateShort();
  void VibrateLong();
  void Vibrate(const std::string& style);

  // The sweep.
  void Update() override;

  // Started and not yet swept, oldest first.
  std::vector<engine::Handle<engine::AudioSource>> effects;
  // Started and not yet stopped, oldest first.
  std::vector<engine::Handle<engine::AudioSource>> musics;

 private:
  engine::AudioSource* CreateSound(const std::string& key, engine::Transform* parent);
  static bool HasName(const engine::Handle<engine::AudioSource>& source, const std::string& audioName);
  static void StopAndDestroy(engine::AudioSource* source);
  void SweepForgotten();

  // Effects dropped by ClearAll: not stopped, not counted, but their objects are still released
  // once they have finished, so a long session does not pile up silent objects and sources.
  std::vector<engine::Handle<engine::AudioSource>> forgotten_;
};

}  // namespace brevo

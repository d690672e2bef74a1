#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class AudioPlayer : public PersistentSingleton<AudioPlayer> {
 public:
  void PlayEffectByKey(const std::string& key);
  void StopAllEffects();
  void PauseMusics();
  void ResumeMusics();
  void Vibrate(const std::string& style);
  void ClearAll();
};

}  // namespace brevo

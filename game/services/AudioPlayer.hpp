#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class AudioPlayer : public PersistentSingleton<AudioPlayer> {
 public:
  void PlayEffectByKey(const std::string& key);
  void ClearAll();
};

}  // namespace brevo

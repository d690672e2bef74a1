#include "game/services/AudioPlayer.hpp"

namespace brevo {

void AudioPlayer::PlayEffectByKey(const std::string&) {}
void AudioPlayer::ClearAll() {}

}  // namespace brevo

#include "game/services/AudioPlayer.hpp"

namespace brevo {

void AudioPlayer::PlayEffectByKey(const std::string&) {}
void AudioPlayer::StopAllEffects() {}
void AudioPlayer::PauseMusics() {}
void AudioPlayer::ResumeMusics() {}
void AudioPlayer::Vibrate(const std::string&) {}
void AudioPlayer::ClearAll() {}

}  // namespace brevo

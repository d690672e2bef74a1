#include "game/services/AudioPlayer.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioData.hpp"

namespace brevo {
namespace {

bool SwitchOn(const char* key) { return engine::KeyValueStore::Get().GetInt(key, 1) == 1; }
void SetSwitch(const char* key, bool on) { engine::KeyValueStore::Get().SetInt(key, on ? 1 : 0); }

}  // namespace

std::string AudioPlayer::GetAudioName(const std::string& key) { return AUDIO_PREFIX + key; }

void AudioPlayer::PlayEffectByKey(const std::string& key) { PlayEffectByKey(key, false, 1.0f); }

engine::AudioSource* AudioPlayer::CreateSound(const std::string& key, engine::Transform* parent) {
  const std::string audioName = GetAudioName(key);
  engine::GameObject* go = engine::GameObject::Create(audioName, parent);
  engine::DontDestroyOnLoad(go);
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetClip(engine::AudioClip::Load(AppState::Instance()->GamePrefix + audioName));
  source->SetSpatialBlend(0.0f);
  go->AddComponent<AudioData>()->name = audioName;
  return source;
}

void AudioPlayer::PlayEffectByKey(const std::string& key, bool loop, float pitch) {
  if (!IsEffectOn()) return;
  engine::AudioSource* source = CreateSound(key, nullptr);
  source->SetLoop(loop);
  source->SetPlayOnAwake(true);
  source->SetVolume(1.0f);
  source->SetPitch(pitch);
  effects.emplace_back(source);
  source->SetEnabled(true);
  source->Play();
}

void AudioPlayer::PlayMusicByKey(const std::string& key, bool loop) {
  if (!IsMusicOn()) return;
  engine::AudioSource* source = CreateSound(key, transform());
  source->SetLoop(loop);
  source->SetVolume(MUSIC_VOLUME);
  musics.emplace_back(source);
  source->SetEnabled(true);
  source->Play();
}

bool AudioPlayer::HasName(const engine::Handle<engine::AudioSource>& source, const std::string& audioName) {
  engine::AudioSource* s = source.Get();
  if (!s) return false;
  const AudioData* data = s->gameObject()->GetComponent<AudioData>();
  return data && data->name == audioName;
}

bool AudioPlayer::IsPlayingEffect(const std::string& key) const {
  const engine::AudioSource* source = GetEffectByName(GetAudioName(key));
  return source && source->isPlaying();
}

engine::AudioSource* AudioPlayer::GetEffectByName(const std::string& audioName) const {
  for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
    if (HasName(*it, audioName)) return it->Get();
  }
  return nullptr;
}

bool AudioPlayer::IsMusicPlaying() const {
  if (!IsMusicOn()) return false;
  for (const auto& music : musics) {
    if (music.IsAlive() && music->isPlaying()) return true;
  }
  return false;
}

void AudioPlayer::StopEffectByKey(const std::string& key, bool all) {
  const std::string audioName = GetAudioName(key);
  for (const auto& effect : effects) {
    if (!HasName(effect, audioName)) continue;
    effect->Stop();
    if (!all) return;
  }
}

void AudioPlayer::StopAndDestroy(engine::AudioSource* source) {
  source->Stop();
  engine::Destroy(source->gameObject());
}

void AudioPlayer::StopMusic(const std::string& key) {
  const std::string audioName = GetAudioName(key);
  for (auto i = musics.size(); i-- > 0;) {
    if (!HasName(musics[i], audioName)) continue;
    StopAndDestroy(musics[i].Get());
    musics.erase(musics.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void AudioPlayer::StopMusics() {
  for (const auto& music : musics) {
    if (music.IsAlive()) StopAndDestroy(music.Get());
  }
  musics.clear();
}

void AudioPlayer::StopAllEffects() {
  for (const auto& effect : effects) {
    if (effect.IsAlive()) effect->Stop();
  }
}

void AudioPlayer::PauseMusics() {
  for (const auto& music : musics) {
    if (music.IsAlive()) music->Pause();
  }
}

void AudioPlayer::ResumeMusics() {
  for (const auto& music : musics) {
    if (music.IsAlive()) music->UnPause();
  }
}

void AudioPlayer::ClearAll() {
  forgotten_.insert(forgotten_.end(), effects.begin(), effects.end());
  effects.clear();
}

bool AudioPlayer::IsEffectOn() const { return SwitchOn(EFFECT_ON_KEY); }
void AudioPlayer::SetEffectOn(bool on) { SetSwitch(EFFECT_ON_KEY, on); }
bool AudioPlayer::IsMusicOn() const { return SwitchOn(MUSIC_ON_KEY); }
void AudioPlayer::SetMusicOn(bool on) { SetSwitch(MUSIC_ON_KEY, on); }
bool AudioPlayer::IsVibrateOn() const { return SwitchOn(VIBRATE_ON_KEY); }
void AudioPlayer::SetVibrateOn(bool on) { SetSwitch(VIBRATE_ON_KEY, on); }

void AudioPlayer::VibrateShort() {
  if (IsVibrateOn()) AndroidUtils::Instance()->CallStatic("vibrateShort");
}

void AudioPlayer::VibrateLong() {
  if (IsVibrateOn()) AndroidUtils::Instance()->CallStatic("vibrateLong");
}

void AudioPlayer::Vibrate(const std::string& style) {
  if (IsVibrateOn()) AndroidUtils::Instance()->CallStatic("vibrate", {style});
}

void AudioPlayer::Update() {
  for (auto i = effects.size(); i-- > 0;) {
    engine::AudioSource* source = effects[i].Get();
    if (source && source->isPlaying()) continue;
    if (source) engine::Destroy(source->gameObject());
    effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  SweepForgotten();
}

void AudioPlayer::SweepForgotten() {
  std::erase_if(forgotten_, [](const engine::Handle<engine::AudioSource>& h) {
    engine::AudioSource* source = h.Get();
    if (source && source->isPlaying()) return false;
    if (source) engine::Destroy(source->gameObject());
    return true;
  });
}

}  // namespace brevo

#include "game/ui/SettingComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/services/LanguageChoice.hpp"
#include "game/services/ShareManager.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/util/Utils.hpp"

namespace brevo {

namespace {

// Shows exactly one of a switch's two faces.
void ShowSwitch(const engine::Handle<engine::GameObject>& onFace, const engine::Handle<engine::GameObject>& offFace,
                bool on) {
  dialog_parts::SetActive(onFace, on);
  dialog_parts::SetActive(offFace, !on);
}

void PlayButton() { AudioPlayer::Instance()->PlayEffectByKey("button"); }

}  // namespace

void SettingComponent::Register() {
  using C = SettingComponent;
  engine::ComponentRegistry::Register<C>("SettingComponent")
      .Field("ndAudioOn", &C::ndAudioOn)
      .Field("ndAudioOff", &C::ndAudioOff)
      .Field("ndVibrateOn", &C::ndVibrateOn)
      .Field("ndVibrateOff", &C::ndVibrateOff)
      .Field("ndMusicOn", &C::ndMusicOn)
      .Field("ndMusicOff", &C::ndMusicOff)
      .Field("lblVersion", &C::lblVersion);
  engine::ButtonHandlers::Register("SettingComponent.AudioClicked", &C::AudioClicked);
  engine::ButtonHandlers::Register("SettingComponent.MusicClicked", &C::MusicClicked);
  engine::ButtonHandlers::Register("SettingComponent.VibrateClicked", &C::VibrateClicked);
  engine::ButtonHandlers::Register("SettingComponent.LanguageClicked", &C::LanguageClicked);
  engine::ButtonHandlers::Register("SettingComponent.ContactClicked", &C::ContactClicked);
  engine::ButtonHandlers::Register("SettingComponent.CloseClicked", &C::CloseClicked);
}

void SettingComponent::CreateAndPop() {
  auto* dlg = dialog_parts::Instantiate<SettingComponent>(TEMPLATE, "SettingComponent");
  if (dlg == nullptr) return;
  dlg->InitWith();
  dlg->Popup();
}

void SettingComponent::InitWith() {
  UpdateAudio();
  UpdateMusic();
  UpdateVibrate();
  dialog_parts::SetText(lblVersion, "v" + Utils::GetVersion());
}

void SettingComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void SettingComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

void SettingComponent::UpdateAudio() { ShowSwitch(ndAudioOn, ndAudioOff, AudioPlayer::Instance()->IsEffectOn()); }

void SettingComponent::UpdateMusic() { ShowSwitch(ndMusicOn, ndMusicOff, AudioPlayer::Instance()->IsMusicOn()); }

void SettingComponent::UpdateVibrate() {
  ShowSwitch(ndVibrateOn, ndVibrateOff, AudioPlayer::Instance()->IsVibrateOn());
}

void SettingComponent::AudioClicked() {
  PlayButton();
  AudioPlayer* audio = AudioPlayer::Instance();
  audio->SetEffectOn(!audio->IsEffectOn());
  UpdateAudio();
}

void SettingComponent::MusicClicked() {
  PlayButton();
  AudioPlayer* audio = AudioPlayer::Instance();
  audio->SetMusicOn(!audio->IsMusicOn());
  if (audio->IsMusicOn()) {
    audio->ResumeMusics();
  } else {
    audio->PauseMusics();
  }
  UpdateMusic();
}

void SettingComponent::VibrateClicked() {
  PlayButton();
  AudioPlayer* audio = AudioPlayer::Instance();
  audio->SetVibrateOn(!audio->IsVibrateOn());
  UpdateVibrate();
}

void SettingComponent::LanguageClicked() {
  PlayButton();
  LanguageChoice::Choose(LanguageChoice::Other(engine::Localization::Get().language()));
}

void SettingComponent::ContactClicked() {
  PlayButton();
  engine::Localization& loc = engine::Localization::Get();
  ShareManager::Instance()->SendEmail(AppState::Instance()->FeedBackEmail,
                                      loc.Translate("app_name") + loc.Translate("feed_back_title"),
                                      loc.Translate("feed_back_content"));
}

void SettingComponent::CloseClicked() {
  PlayButton();
  Close();
}

}  // namespace brevo

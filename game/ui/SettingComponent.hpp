#pragma once
// The settings dialog ("Prefabs/SettingView", loaded without the game prefix): switches for sound
// effects, music and vibration, each showing its "on" or its "off" face, a language button that
// names the language in use and switches to the other, a contact button that opens a feedback
// e-mail and the app's version. Every switch is stored at once by the audio
// player; the dialog keeps no state of its own.
//
//   SettingComponent::CreateAndPop();
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Text;
}

namespace brevo {

class SettingComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/SettingView";
  static constexpr const char* AUDIO_BUTTON = "btnSettingsAudio";
  static constexpr const char* MUSIC_BUTTON = "btnSettingsMusic";
  static constexpr const char* VIBRATE_BUTTON = "btnSettingsVibrate";
  static constexpr const char* LANGUAGE_BUTTON = "btnSettingsLanguage";
  static constexpr const char* CONTACT_BUTTON = "btnSettingsContact";
  static constexpr const char* CLOSE_BUTTON = "btnSettingsClose";

  // Opens the dialog; without the template the miss is logged and nothing opens.
  static void CreateAndPop();
  // The component type "SettingComponent" and its button handlers; calling again is harmless.
  static void Register();

  // From the template.
  engine::Handle<engine::GameObject> ndAudioOn;
  engine::Handle<engine::GameObject> ndAudioOff;
  engine::Handle<engine::GameObject> ndVibrateOn;
  engine::Handle<engine::GameObject> ndVibrateOff;
  engine::Handle<engine::GameObject> ndMusicOn;
  engine::Handle<engine::GameObject> ndMusicOff;
  engine::Handle<engine::Text> lblVersion;

  // Shows the three switches as stored and "v" + the app's version.
  void InitWith();
  void Popup();
  void Close();

  void UpdateAudio();
  void UpdateMusic();
  void UpdateVibrate();

  // Button handlers: the button sound first. The sound switch plays it before flipping, so it is
  // heard when effects go off and not when they come on.
  void AudioClicked();
  // Pauses what music plays when switched off, resumes it when switched on.
  void MusicClicked();
  void VibrateClicked();
  // Switches Chinese ↔ English and stores the pick; every text on screen follows at once.
  void LanguageClicked();
  // The feedback e-mail: subject "app_name" + "feed_back_title", body "feed_back_content".
  void ContactClicked();
  void CloseClicked();
};

}  // namespace brevo

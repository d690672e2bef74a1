/*
 * Opens the settings dialog over the dialog fixture, presses its buttons by name and checks three
 * places for the result: the faces on screen, the AudioPlayer singleton and the key-value store.
 * The effect, music and vibrate switches share one set of parameterized tests, fed by SwitchCase
 * rows. Separate tests cover what differs between the buttons: the click sound, the playing tune,
 * the version label, the feedback mail and closing. Each test that sets up state of its own does
 * so before it opens the dialog or presses a button, since that is the state the dialog has to
 * pick up.
 */
#include "game/ui/SettingComponent.hpp"

#include "engine/platform/KeyValueStore.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

class SettingTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The fake answer has to be in place before a test calls Open, because the version label is
    // filled from it.
    sdk->SetStr("getVersion", "2.3.1");
  }
  void Open() {
    SettingComponent::CreateAndPop();
    Frames(1);
    ASSERT_NE(Named("SettingView"), nullptr);
  }
  // Whether exactly the face for `on` of a switch shows.
  void ExpectFace(const std::string& onFace, const std::string& offFace, bool on, const std::string& why) {
    // Both lookups are asserted first because a null face would be dereferenced below; a failed
    // ASSERT leaves this helper at once.
    ASSERT_NE(Named(onFace), nullptr) << onFace;
    ASSERT_NE(Named(offFace), nullptr) << offFace;
    EXPECT_EQ(Named(onFace)->activeSelf(), on) << why;
    EXPECT_EQ(Named(offFace)->activeSelf(), !on) << why;
  }
};

// One switch of the dialog: its button, its two faces and where it is stored.
struct SwitchCase {
  const char* name;
  const char* button;
  const char* onFace;
  const char* offFace;
  const char* storeKey;
  // Member function pointers let one test body drive three different settings; they are called on
  // the singleton as (audio->*c.isOn)().
  bool (AudioPlayer::*isOn)() const;
  void (AudioPlayer::*setOn)(bool);
};

// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SettingSwitchTest : public SettingTest, public ::testing::WithParamInterface<SwitchCase> {};

// Follows one switch through on, off and on again, so the store must read 1 after the second press
// and not merely lose its key.
TEST_P(SettingSwitchTest, EachPressFlipsTheStoredSettingAndShowsItsFace) {
  const SwitchCase& c = GetParam();
  AudioPlayer* audio = AudioPlayer::Instance();
  Open();
  ASSERT_TRUE((audio->*c.isOn)()) << "every switch starts on";
  ExpectFace(c.onFace, c.offFace, true, "opened with the switch on");

  Press(c.button);
  EXPECT_FALSE((audio->*c.isOn)());
  // The default of -1 tells a missing key from a stored 0, so this passes only if the press really
  // wrote the value.
  EXPECT_EQ(engine::KeyValueStore::Get().GetInt(c.storeKey, -1), 0) << "stored at once";
  ExpectFace(c.onFace, c.offFace, false, "after switching off");

  Press(c.button);
  EXPECT_TRUE((audio->*c.isOn)());
  EXPECT_EQ(engine::KeyValueStore::Get().GetInt(c.storeKey, -1), 1);
  ExpectFace(c.onFace, c.offFace, true, "after switching on again");
  EXPECT_NE(Named("SettingView"), nullptr) << "a switch leaves the dialog open";
}

TEST_P(SettingSwitchTest, OpensShowingWhatIsStored) {
  const SwitchCase& c = GetParam();
  (AudioPlayer::Instance()->*c.setOn)(false);
  // The setting was switched off through AudioPlayer beforehand, so the dialog cannot pass by
  // showing its usual on faces.
  Open();
  ExpectFace(c.onFace, c.offFace, false, "stored off before opening");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SettingSwitchTest,
    ::testing::Values(SwitchCase{"Audio", SettingComponent::AUDIO_BUTTON, "AudioOn", "AudioOff",
                                 AudioPlayer::EFFECT_ON_KEY, &AudioPlayer::IsEffectOn, &AudioPlayer::SetEffectOn},
                      SwitchCase{"Music", SettingComponent::MUSIC_BUTTON, "MusicOn", "MusicOff",
                                 AudioPlayer::MUSIC_ON_KEY, &AudioPlayer::IsMusicOn, &AudioPlayer::SetMusicOn},
                      SwitchCase{"Vibrate", SettingComponent::VIBRATE_BUTTON, "VibrateOn", "VibrateOff",
                                 AudioPlayer::VIBRATE_ON_KEY, &AudioPlayer::IsVibrateOn, &AudioPlayer::SetVibrateOn}),
    [](const auto& info) { return std::string(info.param.name); });

// The click is played before the press takes effect. With effects on, the first press counts 1 and
// turns them off; the second is silent and turns them on, leaving 1; the vibrate press is heard
// and makes 2.
TEST_F(SettingTest, TheClickIsHeardWhenEffectsGoOffButNotWhenTheyComeOn) {
  Open();
  Press(SettingComponent::AUDIO_BUTTON);
  EXPECT_EQ(Played("button"), 1) << "played while effects were still on";
  Press(SettingComponent::AUDIO_BUTTON);
  EXPECT_EQ(Played("button"), 1) << "effects were off when the click came";
  Press(SettingComponent::VIBRATE_BUTTON);
  EXPECT_EQ(Played("button"), 2) << "effects are on again";
}

TEST_F(SettingTest, MusicSwitchPausesAndResumesThePlayingTune) {
  AudioPlayer* audio = AudioPlayer::Instance();
  audio->PlayMusicByKey("wheel_bg", true);
  Frames(1);
  ASSERT_EQ(audio->musics.size(), 1u);
  // The raw pointer is kept to prove that the same source is paused and resumed. It is valid only
  // while the handle in musics is alive, which is why IsAlive is asserted before each later use.
  engine::AudioSource* tune = audio->musics[0].Get();
  ASSERT_NE(tune, nullptr);
  ASSERT_TRUE(tune->isPlaying());
  Open();

  Press(SettingComponent::MUSIC_BUTTON);
  ASSERT_TRUE(audio->musics[0].IsAlive());
  EXPECT_FALSE(tune->isPlaying()) << "music off pauses the tune";
  Press(SettingComponent::MUSIC_BUTTON);
  ASSERT_TRUE(audio->musics[0].IsAlive());
  EXPECT_TRUE(tune->isPlaying()) << "music on resumes it";
}

TEST_F(SettingTest, TheVersionLabelReadsVAndTheAppsVersion) {
  Open();
  EXPECT_EQ(TextOf("Version"), "v2.3.1");
  // Exactly one call means the label asks the SDK once per opening rather than on each frame.
  EXPECT_EQ(sdk->CallsTo("getVersion").size(), 1u);
}

TEST_F(SettingTest, ContactSendsTheLocalizedFeedbackMail) {
  for (const char* language : {"Chinese", "English"}) {
    engine::Localization& loc = engine::Localization::Get();
    loc.SetLanguage(language);
    const std::string subject = loc.Translate("app_name") + loc.Translate("feed_back_title");
    const std::string body = loc.Translate("feed_back_content");
    ASSERT_EQ(subject.find("app_name"), std::string::npos) << language << ": the subject's terms are in the table";
    ASSERT_NE(body, "feed_back_content") << language;
    // Drops the mail of the previous language, so the count of one below belongs to this pass
    // alone.
    sdk->ClearCalls();
    // The dialog survives the first pass, so the English pass presses a button that was opened
    // under Chinese. The mail must therefore take its words from the language at the time of the
    // press.
    if (Named("SettingView") == nullptr) Open();

    Press(SettingComponent::CONTACT_BUTTON);
    const std::vector<SdkCall> mails = sdk->CallsTo("sendEmail");
    ASSERT_EQ(mails.size(), 1u) << language;
    EXPECT_EQ(mails[0], (SdkCall{SdkCall::Kind::Void, "sendEmail", {AppState::Instance()->FeedBackEmail, subject, body}}))
        << language;
    EXPECT_NE(Named("SettingView"), nullptr) << "the dialog stays open";
  }
  // One click for each of the two languages; clearing the SDK calls does not reset this count.
  EXPECT_EQ(Played("button"), 2);
}

TEST_F(SettingTest, CloseTakesTheDialogAwayAndChangesNoSetting) {
  Open();
  Press(SettingComponent::CLOSE_BUTTON);
  Frames(1);
  EXPECT_EQ(Named("SettingView"), nullptr);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Played("button"), 1);
  AudioPlayer* audio = AudioPlayer::Instance();
  // Every switch starts on, so all three still being on shows that closing flipped none of them.
  EXPECT_TRUE(audio->IsEffectOn() && audio->IsMusicOn() && audio->IsVibrateOn());
  EXPECT_EQ(Count(AppConstant::DialogPoped), 1);
  EXPECT_EQ(Count(AppConstant::DialogClosed), 1);
}

}  // namespace
}  // namespace brevo::test

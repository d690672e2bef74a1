// The game view and the result dialog drawn for real in each language, as the player picked it in
// the settings: every caption in that language, and pictures of both for a person to compare
// (screens/language_<view>_<language>.png).
#include "engine/platform/Localization.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/LanguageChoice.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/SettingComponent.hpp"
#include "tests/game/ScreenFixture.hpp"

namespace brevo {
namespace {

class LanguageScreenTest : public test::GameScreenTest {
 protected:
  static std::string TextBelow(engine::GameObject* node, const std::string& path) {
    engine::Transform* t = node ? node->transform()->Find(path) : nullptr;
    engine::Text* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
};

TEST_F(LanguageScreenTest, TheGameViewAndTheResultSpeakThePickedLanguage) {
  struct Case {
    const char* language;
    const char* tapToStart;
    const char* title;
    const char* claim;
    const char* videoClaim;
  };
  const Case cases[] = {{"English", "Drag to start", "Level complete!", "Claim", "Watch & claim x2-x5"},
                        {"Chinese", "滑动开始", "过关！", "领取", "看视频领取2-5倍"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    LanguageChoice::Choose(c.language);
    Frames(2, DT);
    EXPECT_EQ(view->tapToStart->GetComponent<engine::Text>()->text, c.tapToStart);
    Shot(std::string("language_game_") + c.language);

    BrevoResultComponent::CreateAndPop(true, 3, 25, 2.0f, nullptr);
    RunFor(1.0f, DT);
    engine::GameObject* result = Named("ResultView");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(TextBelow(result, "Panel/Title"), c.title);
    EXPECT_EQ(TextBelow(result, "Panel/SuccessView/btnClaim/Label"), c.claim);
    EXPECT_EQ(TextBelow(result, "Panel/SuccessView/btnWatchClaim/Label"), c.videoClaim);
    EXPECT_EQ(TextBelow(result, "Panel/Banner/Level"),
              engine::Localization::Get().Format("level", {"3"}));
    Shot(std::string("language_result_") + c.language);
    DialogManager::Instance()->CloseAll();
    Frames(2, DT);
  }
}

// The settings opened from the game view as a player opens them: the language button turns the
// dialog and the view under it in the same frame.
TEST_F(LanguageScreenTest, TheSettingsLanguageButtonTurnsTheScreen) {
  LanguageChoice::Choose("Chinese");
  Frames(2, DT);
  TapOn(view->ndSetting.Get());
  RunFor(0.5f, DT);
  engine::GameObject* settings = Named("SettingView");
  ASSERT_NE(settings, nullptr);
  engine::GameObject* button = Below(settings, SettingComponent::LANGUAGE_BUTTON);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(Inside(BoxOf(button), WholeWindow()));
  EXPECT_EQ(TextBelow(settings, "Panel/Banner/Title"), "设置");
  Shot("language_settings_Chinese");
  TapOn(button);
  EXPECT_EQ(TextBelow(settings, "Panel/Banner/Title"), "Settings");
  EXPECT_EQ(TextBelow(button, "LanguageName"), "English");
  EXPECT_EQ(TextBelow(settings, "Panel/AudioRow/btnSettingsAudio/AudioOn/Label"), "On");
  EXPECT_EQ(view->tapToStart->GetComponent<engine::Text>()->text, "Drag to start");
  Shot("language_settings_English");
}

}  // namespace
}  // namespace brevo

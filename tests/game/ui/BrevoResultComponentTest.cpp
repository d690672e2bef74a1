#include "game/ui/BrevoResultComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/play/AutoPlayer.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace brevo::test {
namespace {

struct ResultCase {
  const char* name;
  const char* language;
  bool success;
  const char* levelText;
  const char* title;
  const char* button;   // the one button showing
  const char* hidden;   // the other one
  const char* caption;  // the button's label
};

class BrevoResultTest : public DialogTest {
 protected:
  engine::GameObject* View() const {
    engine::Transform* t = canvas->transform()->Find("ResultView");
    return t ? t->gameObject() : nullptr;
  }
  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* view = View();
    engine::Transform* t = view ? view->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  // The button of that name anywhere in the view.
  engine::GameObject* ButtonNamed(const std::string& name) const {
    for (const char* group : {"Panel/SuccessView/", "Panel/FailView/"}) {
      if (engine::GameObject* b = Find(group + name)) return b;
    }
    return nullptr;
  }
  std::string TextOf(const std::string& path) const {
    engine::GameObject* go = Find(path);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // Presses a button with a finger at the middle of its rectangle on the screen.
  void TapOn(engine::GameObject* go) {
    const engine::Rect2D r = engine::RectTransform::Of(go)->ScreenRect();
    Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  }
};

class ResultLookTest : public BrevoResultTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultLookTest, TheResultPopsOverTheBlueOverlayAndItsButtonGoesOnToTheNextGameScene) {
  const ResultCase& c = GetParam();
  engine::Localization::Get().SetLanguage(c.language);
  PlayerMan::Instance()->ForceSetLevel(4);
  int callbacks = 0;
  bool closedBeforeCallback = false;
  bool revivedArgument = true;

  BrevoResultComponent::CreateAndPop(c.success, 3, 25, c.success ? 2.0f : 0.0f, [&](bool revived) {
    ++callbacks;
    revivedArgument = revived;
    closedBeforeCallback = View() == nullptr && !DialogManager::Instance()->HasDialog();
  });

  EXPECT_TRUE(engine::Log::Captured(std::string("BrevoResultComponent result success:") +
                                    (c.success ? "true" : "false") + " level:3 fruit:25 multi:" +
                                    (c.success ? "2" : "0")));
  engine::GameObject* view = View();
  ASSERT_NE(view, nullptr) << "the template is attached under the canvas";
  ASSERT_NE(view->GetComponent<BrevoResultComponent>(), nullptr);
  EXPECT_TRUE(dialogs()->IsTopestDialog(view));
  ASSERT_NE(dialogs()->overLay(), nullptr);
  EXPECT_EQ(dialogs()->overLay()->GetComponent<engine::Image>()->color, DialogManager::layerBlueColor);
  EXPECT_EQ(view->transform()->localScale(), glm::vec3(1.0f)) << "no opening bounce";
  EXPECT_EQ(CanvasChildren().back(), "ResultView");
  EXPECT_EQ(events, (std::vector<std::string>{"DialogPoped"}));

  EXPECT_EQ(TextOf("Panel/Banner/Level"), c.levelText);
  EXPECT_EQ(TextOf("Panel/Title"), c.title);
  engine::GameObject* button = ButtonNamed(c.button);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeInHierarchy());
  ASSERT_NE(ButtonNamed(c.hidden), nullptr);
  EXPECT_FALSE(ButtonNamed(c.hidden)->activeInHierarchy());
  EXPECT_EQ(TextOf(std::string(c.success ? "Panel/SuccessView/" : "Panel/FailView/") + c.button + "/Label"),
            c.caption);
  const auto played = EffectsPlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "level_failed"), c.success ? 0 : 1);

  Frames(30);
  EXPECT_FALSE(SceneLoaded("Brevo_GameScene")) << "the view waits for its button";
  EXPECT_TRUE(dialogs()->HasDialog());

  TapOn(button);

  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(closedBeforeCallback) << "the dialog is closed before its creator hears back";
  EXPECT_FALSE(revivedArgument);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Count("DialogClosed"), 1);
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene")) << "the game scene is loaded for the next run";
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 4) << "the level stored in the profile";
  const auto afterPress = EffectsPlayed();
  EXPECT_NE(std::find(afterPress.begin(), afterPress.end(), "button"), afterPress.end());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultLookTest,
    ::testing::Values(
        ResultCase{"WinChinese", "Chinese", true, "第3关", "过关！", "btnNext", "btnRetry", "下一关"},
        ResultCase{"FailureChinese", "Chinese", false, "第3关", "挑战失败", "btnRetry", "btnNext", "重新开始"},
        ResultCase{"WinEnglish", "English", true, "Level 3", "Level complete!", "btnNext", "btnRetry", "Next level"},
        ResultCase{"FailureEnglish", "English", false, "Level 3", "Level failed", "btnRetry", "btnNext", "Restart"}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST_F(BrevoResultTest, TheBotKnowsBothButtons) {
  const std::vector<std::string> names = AutoPlayer::Options{}.buttonNames;
  for (const char* button : {BrevoResultComponent::NEXT_BUTTON, BrevoResultComponent::RETRY_BUTTON}) {
    EXPECT_NE(std::find(names.begin(), names.end(), button), names.end()) << button;
  }
}

TEST_F(BrevoResultTest, TheButtonsAreBoundToTheViewByName) {
  EXPECT_TRUE(engine::ComponentRegistry::IsRegistered("BrevoResultComponent"));
  EXPECT_TRUE(engine::ButtonHandlers::Has("BrevoResultComponent.NextClicked"));
  EXPECT_TRUE(engine::ButtonHandlers::Has("BrevoResultComponent.RetryClicked"));
}

TEST_F(BrevoResultTest, AResultOverAnotherDialogClosesOnlyItself) {
  engine::GameObject* other = MakeDialog("Other");
  dialogs()->Popup(other, DialogManager::Params{});
  BrevoResultComponent::CreateAndPop(true, 1, 5, 1.0f, nullptr);
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"Other", "OverLay", "ResultView"}));
  EXPECT_EQ(dialogs()->overLay()->GetComponent<engine::Image>()->color, DialogManager::layerBlueColor);
  // Clicked in code, so that the frame's end (the scene load) has not come yet.
  ButtonNamed(BrevoResultComponent::NEXT_BUTTON)->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(dialogs()->IsTopestDialog(other));
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"OverLay", "Other"}));
  EXPECT_EQ(dialogs()->overLay()->GetComponent<engine::Image>()->color, DialogManager::layerBlueColor);
}

TEST_F(BrevoResultTest, PastTheLastLevelTheButtonLeadsToTheAllCompletedNotice) {
  PlayerMan::Instance()->ForceSetLevel(ConfigMan::Instance()->GetMaxLevel() + 1);
  BrevoResultComponent::CreateAndPop(true, ConfigMan::Instance()->GetMaxLevel(), 5, 1.0f, nullptr);
  Frames(1);
  TapOn(ButtonNamed(BrevoResultComponent::NEXT_BUTTON));
  EXPECT_TRUE(engine::Log::Captured("NoticeComponent info:"));
  // The notice waits for its button before the game scene is loaded again.
  EXPECT_EQ(CanvasChildren().back(), "NoticeView");
  EXPECT_FALSE(SceneLoaded("Brevo_GameScene"));
  Frames(1);
  Press(NoticeComponent::OK_BUTTON);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
}

TEST_F(BrevoResultTest, WithoutItsTemplateTheResultIsLoggedAndTheGameGoesOn) {
  AppConstant::GamePrefix = "Nowhere/";
  bool called = false;
  BrevoResultComponent::CreateAndPop(false, 2, 0, 0.0f, [&](bool revived) {
    called = true;
    EXPECT_FALSE(revived);
  });
  EXPECT_TRUE(engine::Log::Captured("BrevoResultComponent result success:false level:2 fruit:0 multi:0"));
  EXPECT_TRUE(engine::Log::Captured("error: BrevoResultComponent no result view in Nowhere/Prefabs/ResultView"));
  EXPECT_TRUE(called);
  EXPECT_FALSE(dialogs()->HasDialog());
  Frames(1);
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
}

}  // namespace
}  // namespace brevo::test

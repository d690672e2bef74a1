/*
 * Checks the notice dialog in its one-button and two-button layouts: which buttons show, what they
 * run, and in what order. The callbacks made by Note() write to the fixture's two lists, one
 * naming the action and one telling whether the dialog was already gone. Further tests follow the
 * notice that holds back the game scene after the last level, and the answer given when the
 * template cannot be loaded.
 */
#include "game/ui/NoticeComponent.hpp"

#include "game/frame/AppState.hpp"
#include "game/rewards/GameMan.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

class NoticeTest : public DialogTest {
 protected:
  // The callback holds the fixture and the bare text pointer, so it is meant for string literals
  // and for notices that end within the test. It adds one entry to each list, which keeps heard
  // and closedFirst the same length.
  std::function<void()> Note(const char* what) {
    return [this, what] {
      heard.push_back(what);
      closedFirst.push_back(!dialogs()->HasDialog());
    };
  }
  bool Showing(const std::string& name) const {
    engine::GameObject* go = Named(name);
    // A button under an inactive parent counts as not showing, just like one that does not exist.
    return go != nullptr && go->activeInHierarchy();
  }

  std::vector<std::string> heard;
  std::vector<bool> closedFirst;
};

// One press: the layout to open, the button to press and the actions that should be heard.
struct NoticeCase {
  const char* name;
  bool twoButtons;
  const char* button;
  std::vector<std::string> heard;
};

// GoogleTest finds this by argument lookup and names the case in its messages instead of dumping
// its bytes.
inline void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class NoticeButtonTest : public NoticeTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeButtonTest, EachButtonClosesTheNoticeAndThenRunsItsAction) {
  const NoticeCase& c = GetParam();
  if (c.twoButtons) {
    NoticeComponent::CreateAndPopYesNo("Leave?", "Leave", "Stay", Note("ok"), Note("no"));
  } else {
    NoticeComponent::CreateAndPopYes("All done", Note("ok"));
  }
  Frames(1);
  Press(c.button);
  EXPECT_EQ(heard, c.heard);
  // One true for each expected action, so {"ok"} needs {true}: the dialog must be closed before
  // the action runs.
  EXPECT_EQ(closedFirst, std::vector<bool>(c.heard.size(), true));
  EXPECT_FALSE(dialogs()->HasDialog());
  const auto played = EffectsPlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "button"), 1);
}

// With one button, OK and close both acknowledge and run the same action; with two, cancel runs
// the second one.
INSTANTIATE_TEST_SUITE_P(
    Buttons, NoticeButtonTest,
    ::testing::Values(NoticeCase{"OneButtonOk", false, NoticeComponent::OK_BUTTON, {"ok"}},
                      NoticeCase{"OneButtonClose", false, NoticeComponent::CLOSE_BUTTON, {"ok"}},
                      NoticeCase{"TwoButtonConfirm", true, NoticeComponent::CONFIRM_BUTTON, {"ok"}},
                      NoticeCase{"TwoButtonCancel", true, NoticeComponent::CANCEL_BUTTON, {"no"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoticeTest, EachLayoutShowsItsOwnButtonsAndTexts) {
  // The language is set before the notice is created, as the caption below is compared with a
  // literal.
  engine::Localization::Get().SetLanguage("English");
  NoticeComponent::CreateAndPopYes("All done", nullptr);
  EXPECT_EQ(TextOf("Info"), "All done");
  EXPECT_TRUE(Showing(NoticeComponent::OK_BUTTON));
  EXPECT_TRUE(Showing(NoticeComponent::CLOSE_BUTTON));
  EXPECT_FALSE(Showing(NoticeComponent::CONFIRM_BUTTON));
  EXPECT_FALSE(Showing(NoticeComponent::CANCEL_BUTTON));
  // The caption is the Text on the button's first child, not on the button itself.
  EXPECT_EQ(Named(NoticeComponent::OK_BUTTON)->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text,
            "OK");
  EXPECT_EQ(TextOf("Title"), "Brevo") << "the title stays as the template has it";
  // Clears the first notice so that the lookups by name below can only find the second.
  dialogs()->CloseAll();

  NoticeComponent::CreateAndPopYesNo("Leave?", "Leave", "Stay", nullptr, nullptr);
  EXPECT_TRUE(Showing(NoticeComponent::CONFIRM_BUTTON));
  EXPECT_TRUE(Showing(NoticeComponent::CANCEL_BUTTON));
  EXPECT_FALSE(Showing(NoticeComponent::OK_BUTTON));
  EXPECT_FALSE(Showing(NoticeComponent::CLOSE_BUTTON)) << "no close button with two choices";
  EXPECT_EQ(Named(NoticeComponent::CONFIRM_BUTTON)->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text,
            "Leave");
  EXPECT_EQ(Named(NoticeComponent::CANCEL_BUTTON)->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text,
            "Stay");
}

TEST_F(NoticeTest, PastTheLastLevelTheGameWaitsOnTheAllCompletedNotice) {
  engine::Localization::Get().SetLanguage("English");
  PlayerMan::Instance()->ForceSetLevel(ConfigMan::Instance()->GetMaxLevel() + 1);
  GameMan::Instance()->CheckAndEnterGameScene();
  // Thirty frames go by to show that the scene really waits for the press and is not just late.
  Frames(30);
  EXPECT_TRUE(dialogs()->HasDialog());
  EXPECT_EQ(TextOf("Info"), engine::Localization::Get().Translate("all_completed"));
  EXPECT_FALSE(SceneLoaded("Brevo_GameScene"));
  Press(NoticeComponent::OK_BUTTON);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
}

TEST_F(NoticeTest, WithoutItsTemplateTheNoticeIsLoggedAndAnswersAsIfDeclinedOrAcknowledged) {
  // The prefix heads the template's path, so a folder that does not exist makes the load fail.
  AppState::Instance()->GamePrefix = "Nowhere/";
  NoticeComponent::CreateAndPopYes("All done", Note("ok"));
  NoticeComponent::CreateAndPopYesNo("Leave?", "Leave", "Stay", Note("ok"), Note("no"));
  // Both answers arrive without a press or a frame, so a caller that waits for its callback still
  // goes on: the single-button notice counts as acknowledged, the two-button one as declined.
  EXPECT_EQ(heard, (std::vector<std::string>{"ok", "no"}));
  EXPECT_TRUE(engine::Log::Captured("NoticeComponent no dialog view in Nowhere/Prefabs/NoticeView"));
}

}  // namespace
}  // namespace brevo::test

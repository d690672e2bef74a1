/*
 * Exercises the level select from opening to its three ways of ending: confirm, close, or not
 * opening at all. Presses change only the number on the label; confirm alone writes it to the
 * profile and loads the game scene. The checks therefore compare the label, the level in memory
 * and the level in the store's file separately. The dialog opens only while the debug flag in
 * AppState is set, which the fixture does before each test.
 */
#include "game/ui/BrevoDebugComponent.hpp"

#include "engine/platform/KeyValueStore.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

class DebugTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    AppState::Instance()->debug = true;  // the level select is a developers' tool
  }
  // The level is stored before the dialog is created, because the dialog starts from the stored
  // value. A failed ASSERT here ends only Open, and the test goes on.
  void Open(std::int32_t storedLevel) {
    PlayerMan::Instance()->ForceSetLevel(storedLevel);
    BrevoDebugComponent::CreateAndPop();
    Frames(1);
    ASSERT_NE(Named("DebugView"), nullptr);
  }
  std::string Label() const { return TextOf("LevelLabel"); }
  // The level as the store's file has it, read through a second connection.
  std::int32_t StoredLevel() const {
    engine::KeyValueStore reader;
    EXPECT_TRUE(reader.Open(store_.file("store.db")));
    std::string error;
    auto p = PlayerInfoJson::Read(reader.GetString(PlayerMan::PLAYER_KEY, ""), &error);
    EXPECT_TRUE(p) << error;
    // A profile that cannot be read gives -1, which no test expects, so the comparison fails too
    // instead of crashing on an empty result.
    return p ? p->level : -1;
  }
};

// From a stored level, a run of presses ('+' add, '-' decrease) and the level shown after them.
struct StepCase {
  std::int32_t start;
  const char* presses;
  std::int32_t shown;
};

// The floor holds at each press and not just for the total: from 2, "---+" goes 1, 1, 1, 2,
// whereas the plain sum would be 0. There is no stop at the stored level upwards, as 5 with "++"
// gives 7.
TEST_F(DebugTest, StartsAtTheStoredLevelAndStepsNeverBelowOne) {
  const StepCase cases[] = {
      {1, "", 1}, {7, "", 7}, {1, "-", 1}, {5, "-", 4}, {5, "++", 7}, {2, "---+", 2}, {3, "+-+-+", 4},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " then \"" + c.presses + "\"");
    Open(c.start);
    EXPECT_EQ(Label(), "Level:" + std::to_string(c.start));
    for (const char* p = c.presses; *p != '\0'; ++p) {
      Press(*p == '+' ? BrevoDebugComponent::ADD_BUTTON : BrevoDebugComponent::DECREASE_BUTTON);
    }
    EXPECT_EQ(Label(), "Level:" + std::to_string(c.shown));
    EXPECT_EQ(StoredLevel(), c.start) << "stepping stores nothing";
    Press(BrevoDebugComponent::CLOSE_BUTTON);
    Frames(1);
    // A dialog left over from this case would be found by name in the next one, so the loop stops
    // here if closing failed.
    ASSERT_FALSE(dialogs()->HasDialog());
  }
}

TEST_F(DebugTest, ConfirmStoresTheChosenLevelAndStartsTheGameThere) {
  Open(5);
  Press(BrevoDebugComponent::ADD_BUTTON);
  // Counted after the first press alone, so exactly one click sound belongs to one press.
  EXPECT_EQ(Played("button"), 1);
  Press(BrevoDebugComponent::ADD_BUTTON);
  // Stepping must not have loaded the scene already, or the check after confirm would prove
  // nothing.
  ASSERT_FALSE(SceneLoaded(GAME_SCENE));
  Press(BrevoDebugComponent::CONFIRM_BUTTON);
  Frames(1);
  EXPECT_TRUE(SceneLoaded(GAME_SCENE));
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 7);
  EXPECT_EQ(StoredLevel(), 7) << "written to the store, not only kept in memory";
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Count(AppConstant::DialogClosed), 1);
}

TEST_F(DebugTest, ConfirmCanGoBackToAnEarlierLevel) {
  Open(4);
  Press(BrevoDebugComponent::DECREASE_BUTTON);
  Press(BrevoDebugComponent::DECREASE_BUTTON);
  Press(BrevoDebugComponent::CONFIRM_BUTTON);
  Frames(1);
  // From 4, two steps down give 2.
  EXPECT_EQ(StoredLevel(), 2) << "set unconditionally, even below the reached level";
}

TEST_F(DebugTest, CloseChangesNothing) {
  Open(6);
  Press(BrevoDebugComponent::ADD_BUTTON);
  Press(BrevoDebugComponent::CLOSE_BUTTON);
  Frames(1);
  EXPECT_EQ(Named("DebugView"), nullptr);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 6);
  EXPECT_EQ(StoredLevel(), 6);
  EXPECT_FALSE(SceneLoaded(GAME_SCENE));
}

TEST_F(DebugTest, TheGoldSwitchOnlyClicks) {
  Open(3);
  engine::GameObject* toggleObject = Named(BrevoDebugComponent::GOLD_TOGGLE);
  ASSERT_NE(toggleObject, nullptr);
  engine::Toggle* toggle = toggleObject->GetComponent<engine::Toggle>();
  ASSERT_NE(toggle, nullptr);
  auto* dlg = Named("DebugView")->GetComponent<BrevoDebugComponent>();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->goldToggle.Get(), toggle) << "the template hands the switch over";
  const bool before = toggle->isOn;

  Press(BrevoDebugComponent::GOLD_TOGGLE);
  // Compared with the state before the press, so the test does not depend on whether the template
  // starts with the switch on or off.
  EXPECT_NE(toggle->isOn, before);
  EXPECT_EQ(Played("button"), 1);
  EXPECT_EQ(Label(), "Level:3");
  EXPECT_EQ(StoredLevel(), 3);
  EXPECT_TRUE(dialogs()->HasDialog());
  EXPECT_FALSE(SceneLoaded(GAME_SCENE));
}

TEST_F(DebugTest, WithoutDebugTheLevelSelectDoesNotOpen) {
  // Undoes the flag the fixture has just set. The dialog is created directly here because Open
  // asserts that the view appears.
  AppState::Instance()->debug = false;
  BrevoDebugComponent::CreateAndPop();
  Frames(1);
  EXPECT_EQ(Named("DebugView"), nullptr);
  EXPECT_FALSE(dialogs()->HasDialog());
}

}  // namespace
}  // namespace brevo::test

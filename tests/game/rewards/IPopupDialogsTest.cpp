/*
 * Checks that a game without installed popup dialogs does not get stuck. Each pop made through
 * PopupDialogs() has to log what it skipped and run the action it was given at once. The first
 * test calls the pops directly from a table of cases, the second goes through PopupMan and counts
 * how often the level flow continues.
 */
#include "game/rewards/IPopupDialogs.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/Injected.hpp"
#include "game/rewards/PopupMan.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brevo {
namespace {

// The scheduler on an engine whose set-up left its dialogs out: the profile on a store file of
// the test's own, the shipped tables.
class PopupDialogsMissingTest : public test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    AppState::Instance()->GamePrefix = "Brevo/";
    ASSERT_TRUE(engine::KeyValueStore::Get().Open(dir_.file("store.db")));
    PlayerMan::Instance()->InitData();
    ASSERT_TRUE(ConfigMan::Instance()->Reload());
    // Comes after the base set-up, since an installation made there would otherwise replace the
    // null.
    Injected<IPopupDialogs>::Install(nullptr);  // the game's set-up installed them
  }

  test::TempDir dir_;
};

struct MissingCase {
  const char* name;
  std::function<void(std::vector<bool>& heard)> pop;
  // What the action should have been told: false for an offer or wheel that counts as closed. The
  // chest room's action takes no argument, so its case records true itself, and the daily bonus
  // has no action and expects an empty list.
  std::vector<bool> heard;
  const char* logged;
};

TEST_F(PopupDialogsMissingTest, EachDialogIsLoggedAndItsActionRunsOnceAtOnceAsIfClosed) {
  const std::vector<MissingCase> cases = {
      {"video offer",
       [](std::vector<bool>& heard) {
         PopupDialogs().PopWatchAds(nullptr, "desc", "watch", 1.0f, "open_box",
                                    [&heard](bool w) { heard.push_back(w); }, "open_chest");
       },
       {false}, "popup dialogs not installed, video offer skipped: open_box desc"},
      {"chest room", [](std::vector<bool>& heard) { PopupDialogs().PopChestRoom([&heard] { heard.push_back(true); }); },
       {true}, "popup dialogs not installed, key chest room skipped"},
      {"wheel", [](std::vector<bool>& heard) { PopupDialogs().PopWheel([&heard](bool w) { heard.push_back(w); }); },
       {false}, "popup dialogs not installed, lucky wheel skipped"},
      {"daily bonus", [](std::vector<bool>&) { PopupDialogs().PopDailyBonus(); }, {},
       "popup dialogs not installed, daily bonus skipped"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<bool> heard;
    c.pop(heard);
    EXPECT_EQ(heard, c.heard);
    EXPECT_TRUE(engine::Log::Captured(c.logged));
  }
}

// The level flow that waits for the scheduler's completion action still goes on, exactly once.
TEST_F(PopupDialogsMissingTest, TheFlowAfterALevelGoesOnOnce) {
  PopupMan* popup = PopupMan::Instance();
  // Three keys lead to the chest room, and they are spent although no room can open.
  PlayerMan::Instance()->SetCurrentKeyCount(3);
  int calls = 0;
  EXPECT_TRUE(popup->TryShowPassPopup([&calls](bool) { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PlayerMan::Instance()->player.currentKeyCount, 0);

  // With the keys gone, two results make a video offer due, so this attempt takes the other path.
  popup->AddResultCount();
  popup->AddResultCount();
  EXPECT_TRUE(popup->TryShowPassPopup([&calls](bool) { ++calls; }));
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace brevo

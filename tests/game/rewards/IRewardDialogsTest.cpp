#include "game/rewards/IRewardDialogs.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/Injected.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brevo {
namespace {

// The reward flows on an engine whose set-up left the dialogs out: the recording SDK with a video
// always ready, the profile on a store file of the test's own, the shipped tables.
class RewardDialogsMissingTest : public test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    AppState::Instance()->GamePrefix = "Brevo/";
    AppState::Instance()->ScenePrefix = "Brevo_";
    sdk->SetInt("isRewardVideoReady", 1);
    ASSERT_TRUE(engine::KeyValueStore::Get().Open(dir_.file("store.db")));
    PlayerMan::Instance()->InitData();
    ASSERT_TRUE(ConfigMan::Instance()->Reload());
    engine().scenes().RegisterScene("Brevo_GameScene", [](engine::Scene&) {});
    StoreMan::Instance()->Init();
    Injected<IRewardDialogs>::Install(nullptr);  // the game's set-up installed them
  }

  // The SDK's three callbacks of a watched video, then the 0.5 s to its result.
  void WatchVideo() {
    sdk->Send("onShowVideoAdBegin");
    sdk->Send("onVideoAdFinished", R"({"isSkipped":false})");
    sdk->Send("onShowVideoAdEnd");
    Frames(40);
  }

  test::TempDir dir_;
};

struct MissingCase {
  const char* name;
  std::function<void(int& calls)> pop;
  const char* logged;
};

TEST_F(RewardDialogsMissingTest, EachDialogIsLoggedAndItsActionRunsOnceAtOnce) {
  const std::vector<MissingCase> cases = {
      {"reward popup", [](int& calls) { RewardDialogs().PopGetItem(nullptr, "+40", [&calls](bool) { ++calls; }); },
       "reward dialogs not installed, reward popup skipped: +40"},
      {"slot roll", [](int& calls) { RewardDialogs().PopLuckySpin(3, {2, 5}, [&calls] { ++calls; }); },
       "reward dialogs not installed, slot roll skipped: 3"},
      {"notice", [](int& calls) { RewardDialogs().PopNotice("all done", [&calls] { ++calls; }); },
       "reward dialogs not installed, notice skipped: all done"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    c.pop(calls);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine::Log::Captured(c.logged));
  }
}

TEST_F(RewardDialogsMissingTest, NoRewardIsLostAndTheFlowGoesOn) {
  PlayerMan* player = PlayerMan::Instance();
  const std::int32_t start = player->GetDiamonds();
  ItemConfig item;
  item.type = ItemType::DIAMOND;
  item.count = 30;
  StoreMan::Instance()->PopupRewardItemDlg(item, "wheel");
  EXPECT_EQ(player->GetDiamonds(), start + 30);

  // A watched video without an action pays its 500 through the popup that is not there.
  StoreMan::Instance()->CheckAndShowRewardVideo("free");
  WatchVideo();
  EXPECT_EQ(player->GetDiamonds(), start + 30 + StoreMan::WATCH_ADS_DIAMONDS);

  std::vector<std::int32_t> multis;
  StoreMan::Instance()->CheckAndGetRandomMulti("claim", [&](std::int32_t m) { multis.push_back(m); });
  WatchVideo();
  ASSERT_EQ(multis.size(), 1u);
  EXPECT_GT(multis[0], 0);

  // Past the last level the notice is skipped and the game scene loads.
  ConfigMan::Instance()->levelConfigs = {{1}};
  player->ForceSetLevel(2);
  GameMan::Instance()->CheckAndEnterGameScene();
  Frames(1);
  ASSERT_FALSE(engine().scenes().history().empty());
  EXPECT_EQ(engine().scenes().history().back(), "Brevo_GameScene");
  EXPECT_TRUE(engine::Log::Captured("reward dialogs not installed, notice skipped:"));
}

}  // namespace
}  // namespace brevo

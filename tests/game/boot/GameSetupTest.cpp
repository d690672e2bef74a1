#include "game/boot/GameSetup.hpp"

#include "engine/platform/KeyValueStore.hpp"
#include "game/data/Constant.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/services/AudioPlayer.hpp"
#include "tests/game/boot/BootFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace brevo {
namespace {

struct ConnectCase {
  const char* name;
  void (*setUp)();
};

void PrintTo(const ConnectCase& c, std::ostream* os) { *os << c.name; }

class GameSetupTest : public test::BootTest, public ::testing::WithParamInterface<ConnectCase> {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    ASSERT_TRUE(engine::KeyValueStore::Get().Open(dir_.file("store.db")));
    engine::KeyValueStore::Get().SetInt(AudioPlayer::VIBRATE_ON_KEY, 1);
    PlayerMan::Instance()->InitData();
  }
  test::TempDir dir_;
};

// However the set-up is reached, a gain rings once: a second connection would ring it twice.
TEST_P(GameSetupTest, TheLayersAreConnectedOncePerEngine) {
  GetParam().setUp();
  PlayerMan::Instance()->AddDiamonds(20, "claim", "", 0, true);
  EXPECT_EQ(sdk->CallsTo("vibrateShort").size(), 1u);
  EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount(Constant::UpdateDiamonds), 1);
}

INSTANTIATE_TEST_SUITE_P(Connections, GameSetupTest,
                         ::testing::Values(ConnectCase{"SetUpGameThenConnectGameLayers",
                                                       [] {
                                                         SetUpGame();
                                                         ConnectGameLayers();
                                                       }},
                                           ConnectCase{"ConnectGameLayersTwice",
                                                       [] {
                                                         ConnectGameLayers();
                                                         ConnectGameLayers();
                                                       }}),
                         [](const ::testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevo

#include "game/play/AutoPlayer.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/AutoSteering.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace brevo {
namespace {

// --- the choice of where to steer, on sightings made by hand ---

Sighting Item(Sighting::Kind kind, float dz, float x, float half = 0.3f) {
  return {kind, dz - half, dz + half, x - half, x + half};
}
Sighting Wall(float dz, float xMin, float xMax) { return {Sighting::Kind::Obstacle, dz, dz + 0.3f, xMin, xMax}; }

struct TargetCase {
  const char* name;
  float bladeX;
  std::vector<Sighting> ahead;
  float lo, hi;  // the target must fall in [lo, hi]
};

inline void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ChooseTargetTest : public test::EngineTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ChooseTargetTest, PicksAReachableSafeLine) {
  const TargetCase& c = GetParam();
  const float target = AutoSteering::ChooseTarget(c.bladeX, c.ahead);
  EXPECT_GE(target, c.lo) << c.name;
  EXPECT_LE(target, c.hi) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseTargetTest,
    ::testing::Values(
        TargetCase{"nothing ahead: stay", 0.3f, {}, 0.3f, 0.3f},
        // A fruit is cut where the blade's plane crosses it: one at -1.1 needs the blade well left.
        TargetCase{"a row of fruit on the left",
                   0.0f,
                   {Item(Sighting::Kind::Fruit, 3, -1.1f, 0.2f), Item(Sighting::Kind::Fruit, 4.4f, -1.1f, 0.2f),
                    Item(Sighting::Kind::Fruit, 5.8f, -1.1f, 0.2f)},
                   -1.0f,
                   -0.4f},
        TargetCase{"gold on the right", -0.5f, {Item(Sighting::Kind::Gold, 4, 1.0f, 0.2f)}, 0.35f, 1.0f},
        TargetCase{"a wall on the left half", 0.0f, {Wall(4, -1.5f, 0.2f)}, 0.62f, 1.0f},
        TargetCase{"a wall with a gap", 0.8f, {Wall(5, -1.5f, -0.7f), Wall(5, 0.5f, 1.5f)}, -0.28f, 0.08f},
        TargetCase{"a gap off to the side", -0.9f, {Wall(5, -1.5f, 0.0f), Wall(5, 1.0f, 1.5f)}, 0.42f, 0.58f},
        TargetCase{"fruit behind a wall is not worth it",
                   0.8f,
                   {Wall(4, -0.2f, 1.5f), Item(Sighting::Kind::Fruit, 4.5f, 0.8f), Item(Sighting::Kind::Fruit, 5.5f, 0.8f)},
                   -1.0f,
                   -0.62f},
        TargetCase{"the nearer obstacle decides",
                   0.8f,
                   {Wall(2, -1.5f, 0.0f), Wall(8, 0.0f, 1.5f)},
                   0.42f,
                   1.0f},
        TargetCase{"fruit the blade can no longer reach is let go",
                   -0.9f,
                   {Item(Sighting::Kind::Fruit, 0.6f, 0.9f), Item(Sighting::Kind::Fruit, 6, -0.9f)},
                   -1.0f,
                   -0.6f}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

// --- the bot in a game scene, on small levels written by the test ---

class AutoPlayerTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterPlayComponents();
    RegisterModels();
    static int run = 0;
    prefix_ = "BotTest" + std::to_string(++run) + "/";
    engine::Resources::AddSearchRoot(root_.path().string());
    AppState::Instance()->GamePrefix = prefix_;
    Write("Prefabs/Blade", R"({"template": "Brevo/Prefabs/Blade"})");
    engine().scenes().RegisterScene("Brevo_GameScene", BrevoGameScene::BuildScene);
  }

  void Write(const std::string& path, const std::string& json) {
    const std::filesystem::path file = root_.path() / (prefix_ + path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  // A straight road with the given objects and a finish at finishZ.
  void WriteLevel(int id, const std::vector<std::string>& objects, float finishZ) {
    std::string json = R"({"components": [{"type": "BrevoLevelComponent"}], "children": [
      {"name": "Road", "tag": "Bg", "components": [{"type": "BoxCollider", "center": [0, -0.15, 20], "size": [3, 0.3, 60]}]},
      {"name": "Finish", "tag": "Success", "transform": {"position": [0, 0, )" +
                       std::to_string(finishZ) + R"(]},
       "components": [{"type": "Success", "effect": "@Finish/Effect"},
                      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 0.5]}],
       "children": [{"name": "Effect", "active": false}]})";
    for (const std::string& o : objects) json += ",\n" + o;
    Write("Prefabs/Levels/Level " + std::to_string(id), json + "]}");
  }

  static std::string Fruit(float x, float z) {
    return R"({"name": "Fruit", "tag": "Fruit", "transform": {"position": [)" + std::to_string(x) + ", 0.4, " +
           std::to_string(z) + R"(]}, "components": [{"type": "Fruit", "fruitId": 1},
           {"type": "SphereCollider", "isTrigger": true, "radius": 0.35}]})";
  }
  static std::string Block(float xMin, float xMax, float z) {
    return R"({"name": "Block", "tag": "Obstacle", "transform": {"position": [)" + std::to_string((xMin + xMax) / 2) +
           ", 0.5, " + std::to_string(z) + R"(]}, "components": [{"type": "BoxCollider", "size": [)" +
           std::to_string(xMax - xMin) + R"(, 1, 0.3]}]})";
  }

  // Loads the game scene with a bot for levels first..last; lines it prints are kept.
  AutoPlayer* Play(int first, int last, bool steers = true) {
    AutoPlayer::Options options;
    options.firstLevel = first;
    options.lastLevel = last;
    options.steers = steers;
    AutoPlayer* bot = AutoPlayer::Install(options);
    bot->output = [this](const std::string& line) { lines.push_back(line); };
    engine().scenes().LoadScene("Brevo_GameScene");
    Frames(2, DT);
    return bot;
  }
  BrevoGameView* View() { return BrevoGameView::InScene(&engine().scenes().activeScene()); }
  engine::GameObject* Blade() { return View() ? View()->player.Get() : nullptr; }
  // Runs until the blade is past z (or the run stops being a run).
  void RunTo(float z) {
    for (int i = 0; i < 2000 && View() && View()->gameStep() != GameStep::End && Blade()->transform()->position().z < z;
         ++i) {
      Step();
    }
  }

  test::TempDir root_;
  std::string prefix_;
  std::vector<std::string> lines;
};

TEST_F(AutoPlayerTest, StartsTheRunWithADragOfMoreThanEightPixels) {
  WriteLevel(1, {}, 30.0f);
  Play(1, 1);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->gameStep(), GameStep::TapToStart);
  for (int i = 0; i < 10 && View()->gameStep() == GameStep::TapToStart; ++i) Step();
  ASSERT_EQ(View()->gameStep(), GameStep::Start);
  // The start came from a finger: the view holds the touch where the drag ended, more than 8 px
  // from where it went down.
  EXPECT_TRUE(View()->finger().hasTouch());
  EXPECT_GT(View()->finger().lastTouchLocation().x - AutoPlayer::FINGER_HOME_X, FingerTracker::START_DRAG_PIXELS);
  EXPECT_FLOAT_EQ(View()->finger().lastTouchLocation().y, AutoPlayer::FINGER_HOME_Y);
}

TEST_F(AutoPlayerTest, SteersOntoARowOfFruit) {
  // At the road's edge: only a blade well to the left (x < -0.3) touches them.
  WriteLevel(1, {Fruit(-1.15f, 4), Fruit(-1.15f, 5.4f), Fruit(-1.15f, 6.8f), Fruit(-1.15f, 8.2f)}, 30.0f);
  Play(1, 1);
  RunTo(9.0f);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->gameStep(), GameStep::Start);
  EXPECT_LT(Blade()->transform()->position().x, -0.3f);
  EXPECT_GE(View()->collectedFruit(), 3);
}

TEST_F(AutoPlayerTest, SteersAroundAnObstacleInItsWay) {
  WriteLevel(1, {Block(-1.5f, 0.3f, 7.0f), Block(-0.2f, 1.5f, 14.0f)}, 30.0f);
  Play(1, 1);
  RunTo(7.0f);
  ASSERT_NE(View(), nullptr);
  // A blade left at the middle would have run into the first block.
  EXPECT_GT(Blade()->transform()->position().x, 0.5f);
  RunTo(16.0f);
  EXPECT_EQ(View()->gameStep(), GameStep::Start) << "the blade hit an obstacle";
  EXPECT_LT(Blade()->transform()->position().x, -0.4f);
}

// The idle bot starts the run and lets the blade go straight on: it runs into a block in the
// middle of the road that the steering bot goes round. Each line tells the finger's sideways
// travel and the least room the blade had beside a block.
struct BotCase {
  const char* name;
  bool steers;
  bool won;
};

inline void PrintTo(const BotCase& c, std::ostream* os) { *os << c.name; }

class AutoPlayerBotTest : public AutoPlayerTest, public ::testing::WithParamInterface<BotCase> {};

TEST_P(AutoPlayerBotTest, ReportsItsSteeringAndItsClosestPass) {
  const BotCase& c = GetParam();
  WriteLevel(1, {Block(-0.4f, 0.4f, 8.0f)}, 20.0f);
  Play(1, 1, c.steers);
  for (int i = 0; i < 3000 && !engine().quitRequested(); ++i) Step();
  ASSERT_EQ(lines.size(), 1u);
  const auto line = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(line["won"], c.won);
  const double pixels = line.at("steering_pixels").get<double>();
  ASSERT_TRUE(line.at("closest_pass").is_number());
  const double pass = line["closest_pass"].get<double>();
  if (c.steers) {
    // Round a block 0.8 wide: the blade's centre had to get at least 0.5 to one side.
    EXPECT_GT(pixels, 50.0);
    EXPECT_GT(pass, 0.05);
    EXPECT_LT(pass, 0.9);
  } else {
    EXPECT_EQ(pixels, 0.0);
    EXPECT_LT(pass, 0.02) << "it ended against the block";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoPlayerBotTest,
                         ::testing::Values(BotCase{"Steering", true, true}, BotCase{"Idle", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Beside the blade's line, never in it: the closest pass is the room between the idle blade's
// collider (0.2 wide, on the middle line) and the block's near face at x 0.6.
TEST_F(AutoPlayerTest, TheClosestPassIsTheRoomLeftBesideAnObstacle) {
  WriteLevel(1, {Block(0.6f, 1.5f, 8.0f)}, 20.0f);
  Play(1, 1, false);
  for (int i = 0; i < 3000 && !engine().quitRequested(); ++i) Step();
  ASSERT_EQ(lines.size(), 1u);
  const auto line = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(line["won"], true);
  ASSERT_TRUE(line.at("closest_pass").is_number()) << lines[0];
  EXPECT_NEAR(line["closest_pass"].get<double>(), 0.5, 0.01);
}

TEST_F(AutoPlayerTest, WithNoObstacleInSightThereIsNoClosestPass) {
  WriteLevel(1, {Fruit(0.0f, 3.0f)}, 8.0f);
  Play(1, 1);
  for (int i = 0; i < 3000 && !engine().quitRequested(); ++i) Step();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(nlohmann::json::parse(lines[0]).at("closest_pass").is_null()) << lines[0];
}

struct OutcomeCase {
  const char* name;
  bool blocked;
  int exitCode;
};

inline void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class AutoPlayerOutcomeTest : public AutoPlayerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AutoPlayerOutcomeTest, PrintsALinePerLevelAndQuitsWithTheOutcome) {
  const OutcomeCase& c = GetParam();
  // Level 2 is walled off from side to side when the case asks for a loss.
  WriteLevel(1, {Fruit(0.0f, 3.0f)}, 8.0f);
  WriteLevel(2, c.blocked ? std::vector<std::string>{Block(-1.5f, 1.5f, 4.0f)} : std::vector<std::string>{}, 8.0f);
  AutoPlayer* bot = Play(1, 2);
  for (int i = 0; i < 3000 && !engine().quitRequested(); ++i) Step();
  ASSERT_TRUE(engine().quitRequested()) << c.name;
  EXPECT_EQ(engine().exitCode(), c.exitCode);
  EXPECT_TRUE(bot->finished());
  ASSERT_EQ(lines.size(), 2u);
  const auto first = nlohmann::json::parse(lines[0]);
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(first["level"], 1);
  EXPECT_EQ(first["won"], true);
  EXPECT_EQ(first["fruit"], 1);
  EXPECT_EQ(second["level"], 2);
  EXPECT_EQ(second["won"], !c.blocked);
  for (const auto* line : {&first, &second}) {
    for (const char* key : {"multiplier", "gold", "diamonds", "simulated_seconds", "wall_seconds", "dialogs", "upgrades"}) {
      EXPECT_TRUE(line->contains(key)) << key;
    }
    EXPECT_GT((*line)["simulated_seconds"].get<double>(), 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoPlayerOutcomeTest,
                         ::testing::Values(OutcomeCase{"all won", false, 0}, OutcomeCase{"one lost", true, 1}),
                         [](const auto& info) { return info.param.blocked ? "OneLost" : "AllWon"; });

struct UpgradeCase {
  const char* name;
  std::int32_t diamonds;
  std::int32_t count;  // reward upgrades bought before the run
  std::int32_t diamondsLeft;
};

inline void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class AutoPlayerUpgradeTest : public AutoPlayerTest, public ::testing::WithParamInterface<UpgradeCase> {};

// Before a run the bot buys the reward upgrade on the game view's button while its diamonds pay
// for it (prices 100, 200 from the level's own table), never by video, and then starts the run.
TEST_P(AutoPlayerUpgradeTest, BuysTheRewardUpgradeItCanAffordBeforeTheRun) {
  const UpgradeCase& c = GetParam();
  Write("Config/UpgradeConfigs", R"({"upgradeCost1": [100, 200], "upgrade1": [0, 1, 2],
    "upgradeCost2": [100], "upgrade2": [0.5], "upgradeCost3": [100], "upgrade3": [0.05]})");
  WriteLevel(1, {}, 30.0f);
  PlayerMan* pm = PlayerMan::Instance();
  pm->AddDiamonds(c.diamonds - pm->GetDiamonds(), "test");
  Play(1, 1);
  ASSERT_NE(View(), nullptr);
  for (int i = 0; i < 200 && View()->gameStep() == GameStep::TapToStart; ++i) Step();
  EXPECT_EQ(View()->gameStep(), GameStep::Start);
  EXPECT_EQ(pm->GetUpgradeCount(UpgradeType::RewardCount), c.count);
  EXPECT_EQ(pm->GetUpgradeCount(UpgradeType::PencilAdd), 0) << "only the reward upgrade";
  EXPECT_EQ(pm->GetDiamonds(), c.diamondsLeft);
  EXPECT_TRUE(sdk->CallsTo("showRewardVideoAd").empty());
  // The level's line shows each purchase.
  for (int i = 0; i < 3000 && !engine().quitRequested(); ++i) Step();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["upgrades"],
            nlohmann::json(std::vector<std::string>(static_cast<std::size_t>(c.count), "RewardCount")));
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoPlayerUpgradeTest,
                         ::testing::Values(UpgradeCase{"OneAffordable", 250, 1, 150},
                                           UpgradeCase{"BothAffordable", 300, 2, 0},
                                           UpgradeCase{"TooFew", 50, 0, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoPlayerTest, StartsFromTheFirstLevelAskedFor) {
  WriteLevel(1, {}, 8.0f);
  WriteLevel(3, {}, 8.0f);
  Play(3, 3);
  for (int i = 0; i < 3000 && !engine().quitRequested(); ++i) Step();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["level"], 3);
  EXPECT_EQ(engine().exitCode(), 0);
}

}  // namespace
}  // namespace brevo

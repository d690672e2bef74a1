#include "game/boot/LogicMan.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/services/AppsMan.hpp"
#include "tests/game/boot/BootFixture.hpp"
#include "tests/support/LevelBreaks.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

namespace brevo {
namespace {

using LogicManTest = test::BootTest;

int Occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) ++n;
  return n;
}

TEST_F(LogicManTest, StartsTheGameOnce) {
  engine::Log::StartCapture();
  LogicMan::Instance()->StartGame();
  LogicMan::Instance()->StartGame();
  const std::string log = engine::Log::StopCapture();
  EXPECT_TRUE(LogicMan::Instance()->started);
  EXPECT_EQ(Occurrences(log, "LogicMan OnGameEnter"), 1) << log;
}

// The start on a copy of the shipped assets, which a test may break or take files from.
class LogicManAssetsTest : public test::BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    std::filesystem::copy(shipped_, assets.path(), std::filesystem::copy_options::recursive);
    engine::Resources::SetRoot(assets.path().string());
  }
  void TearDown() override {
    BootTest::TearDown();
    engine::Resources::SetRoot(shipped_);
  }
  bool WaitUntilPrepared() {
    for (int i = 0; i < 10000 && !LogicMan::Instance()->isPrepared(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return LogicMan::Instance()->isPrepared();
  }

  test::TempDir assets;

 private:
  std::string shipped_ = engine::Resources::root();
};

// The loading screen hands the reading to a worker as it opens: its first frame goes in on what
// was read then, even if the files are gone by the time it runs.
TEST_F(LogicManAssetsTest, TheLoadingScreenEntersOnWhatWasReadWhenItOpened) {
  SetUpGame();
  ASSERT_TRUE(engine().scenes().LoadScene(FIRST_SCENE));
  Frames(1);
  ASSERT_EQ(engine().scenes().activeScene().name(), FIRST_SCENE);
  ASSERT_TRUE(WaitUntilPrepared());
  std::filesystem::remove(assets.path() / "Brevo/Config/LevelConfigs.json");
  Frames(1);
  EXPECT_TRUE(LogicMan::Instance()->ready);
  EXPECT_EQ(engine().scenes().activeScene().name(), GAME_SCENE);
  EXPECT_GE(ConfigMan::Instance()->levelConfigs.size(), 20u);
}

// A fault found on the worker stops the start exactly as one found in place; a preparation for
// another game is not taken for this one's.
struct StartCase {
  const char* name;
  const char* preparedFor;  // nullptr: no preparation, the start reads in place
  int brokenLevel;          // 0: none
  const char* brokenTable;  // nullptr: none
  const char* logged;       // nullptr: a clean start
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// The lines that report a file of this game unusable.
int UnusableOfThisGame(const std::string& log) {
  int n = 0;
  std::size_t from = 0;
  while (from < log.size()) {
    std::size_t end = log.find('\n', from);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(from, end - from);
    if (line.find("is unusable") != std::string::npos && line.find("Brevo/") != std::string::npos) ++n;
    from = end + 1;
  }
  return n;
}

class LogicManStartTest : public LogicManAssetsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LogicManStartTest, ThePreparedReadingIsJudgedAsTheReadingInPlace) {
  const StartCase& c = GetParam();
  if (c.brokenLevel) test::BreakLevel(assets.path(), c.brokenLevel, test::UnsafeLevelBreaks().front());
  if (c.brokenTable) {
    std::ofstream(assets.path() / "Brevo/Config" / (std::string(c.brokenTable) + ".json"), std::ios::trunc) << "[{";
  }
  engine::Log::StartCapture();
  if (c.preparedFor) LogicMan::Instance()->Prepare(c.preparedFor);
  AppsMan::Instance()->SelectApp(AppName::Brevo);
  LogicMan::Instance()->StartGame();
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(LogicMan::Instance()->ready, c.logged == nullptr) << log;
  if (c.logged) {
    EXPECT_EQ(Occurrences(log, c.logged), 1) << log;
    EXPECT_EQ(UnusableOfThisGame(log), 1) << log;
  } else {
    EXPECT_EQ(UnusableOfThisGame(log), 0) << log;
    EXPECT_GE(ConfigMan::Instance()->levelConfigs.size(), 20u);
  }
}

const StartCase START_CASES[] = {
    {"CleanInPlace", nullptr, 0, nullptr, nullptr},
    {"CleanPrepared", "Brevo/", 0, nullptr, nullptr},
    {"CleanPreparedForAnotherGame", "Zintar/", 0, nullptr, nullptr},
    {"BrokenLevelInPlace", nullptr, 7, nullptr, "level 7 template Brevo/Prefabs/Levels/Level 7 is unusable"},
    {"BrokenLevelPrepared", "Brevo/", 7, nullptr, "level 7 template Brevo/Prefabs/Levels/Level 7 is unusable"},
    {"BrokenTableInPlace", nullptr, 0, "WheelConfigs", "config file Brevo/Config/WheelConfigs is unusable"},
    {"BrokenTablePrepared", "Brevo/", 0, "WheelConfigs", "config file Brevo/Config/WheelConfigs is unusable"},
};

INSTANTIATE_TEST_SUITE_P(LogicMan, LogicManStartTest, ::testing::ValuesIn(START_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevo

// The whole program, started as a player would start it.
#include "tests/support/EngineFixture.hpp"
#include "tests/support/LevelBreaks.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <algorithm>
#include <array>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brevo::test::TempDir;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program as the tests start it: never reaching outside this machine for the server config.
brevo::test::ProcessResult RunProcess(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
  if (args.size() > 1) {
    args.push_back("--server-config-url");
    args.push_back("http://127.0.0.1:9/union_malvict/game.html");
  }
  return brevo::test::RunProcess(args, env);
}

TEST(Boot, HeadlessRunReachesTheGameSceneAndExitsCleanly) {
  TempDir data;
  const auto r = RunProcess({BREVO_EXE, "--headless", "--frames", "300", "--seed", "1", "--verbose", "--data-dir",
                             data.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const size_t start = r.output.find("scene loaded: StartScene");
  const size_t game = r.output.find("scene loaded: Brevo_GameScene");
  ASSERT_NE(start, std::string::npos) << r.output;
  ASSERT_NE(game, std::string::npos) << r.output;
  EXPECT_LT(start, game) << "the boot scene comes first";
  EXPECT_TRUE(std::filesystem::exists(data.path() / "store.db")) << "the store lives in the data folder";
}

TEST(Boot, WithoutADisplayItSaysSoAndRunsHeadless) {
  TempDir data;
  const auto r = RunProcess({BREVO_EXE, "--frames", "30", "--data-dir", data.path().string()},
                            {"DISPLAY=", "WAYLAND_DISPLAY="});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("no display found, running headless"), std::string::npos) << r.output;
}

TEST(Boot, HelpListsEveryOption) {
  const auto r = brevo::test::RunProcess({BREVO_EXE, "--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* opt : {"--headless", "--frames", "--data-dir", "--seed", "--ads", "--ad-seconds",
                          "--server-config-url", "--debug", "--fps-cap", "--show-fps", "--preview-dialog",
                          "--dump-ui", "--record", "--replay", "--start-time"}) {
    EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
  }
}

TEST(Boot, BadOptionIsRefusedWithAMessage) {
  const auto r = RunProcess({BREVO_EXE, "--ads", "sometimes"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--ads"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(Boot, BrokenConfigurationStopsStartUpWithOneClearMessage) {
  TempDir data;
  TempDir assets;
  std::filesystem::copy(BREVO_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
  {
    std::ofstream broken(assets.path() / "Brevo/Config/WheelConfigs.json", std::ios::trunc);
    broken << "[{\"id\": 1,";
  }
  const std::string logFile = data.file("brevo.log");
  // Enough frames for the start to wait out the server configuration (2 s of frame time).
  const auto r = RunProcess({BREVO_EXE, "--headless", "--frames", "300", "--data-dir", data.path().string(),
                             "--assets-dir", assets.path().string(), "--log-file", logFile});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  // Errors reach the console without --verbose.
  EXPECT_NE(r.output.find("WheelConfigs"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("start-up stopped"), std::string::npos) << r.output;
  const std::string log = ReadFile(logFile);
  EXPECT_NE(log.find("scene loaded: StartScene"), std::string::npos) << log;
  EXPECT_EQ(log.find("scene loaded: Brevo_GameScene"), std::string::npos) << log;
}

// Starts the game on a copy of the assets; the start must stop at once, naming `file` and `fault`.
void ExpectStartStopsOn(const TempDir& assets, const std::string& file, const std::string& fault) {
  TempDir data;
  const std::string logFile = data.file("brevo.log");
  const auto r = RunProcess({BREVO_EXE, "--headless", "--frames", "300", "--data-dir", data.path().string(),
                             "--assets-dir", assets.path().string(), "--log-file", logFile});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("template " + file + " is unusable"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(fault), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("start-up stopped"), std::string::npos) << r.output;
  EXPECT_EQ(ReadFile(logFile).find("scene loaded: Brevo_GameScene"), std::string::npos);
}

class BrokenLevelBootTest : public ::testing::TestWithParam<brevo::test::LevelBreak> {};

// Level 7 is far from where a new player starts: only the check at start-up can find it.
TEST_P(BrokenLevelBootTest, ABrokenLevelStopsStartUpWithTheFileNamed) {
  TempDir assets;
  brevo::test::CopyAssetsWithBrokenLevel(BREVO_ASSETS_DIR, assets.path(), 7, GetParam());
  ExpectStartStopsOn(assets, "Brevo/Prefabs/Levels/Level 7", GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Boot, BrokenLevelBootTest, ::testing::ValuesIn(brevo::test::LevelBreaks()),
                         [](const auto& info) { return info.param.name; });

TEST(Boot, ALevelOfTheTableWithoutATemplateStopsStartUp) {
  TempDir assets;
  std::filesystem::copy(BREVO_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
  const std::filesystem::path table = assets.path() / "Brevo/Config/LevelConfigs.json";
  nlohmann::json levels = nlohmann::json::parse(ReadFile(table.string()));
  const int missing = levels.back()["id"].get<int>() + 1;
  levels.push_back({{"id", missing}});
  std::ofstream(table, std::ios::trunc) << levels.dump();
  ExpectStartStopsOn(assets, "Brevo/Prefabs/Levels/Level " + std::to_string(missing), "file not found");
}

}  // namespace

namespace {

// The scene preview draws a dialog through the real window path (offscreen driver in CI).
TEST(Boot, ScenePreviewScreenshotShowsTheDialogOverADimmedScreen) {
  TempDir data;
  const std::string shot = data.file("dialog.png");
  const auto r = RunProcess({BREVO_EXE, "--scene", "DialogSample", "--screenshot", shot, "--frames", "3",
                             "--data-dir", data.path().string()},
                            {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr) << "a PNG was written";
  auto at = [&](int x, int y) {
    const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto corner = at(5, 5);
  const auto panel = at(w / 2, h / 2 - h / 6);
  stbi_image_free(px);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 150) << "the overlay dims the screen";
  EXPECT_GT(panel[0] + panel[1] + panel[2], 600) << "the light panel is drawn in the middle";
}

}  // namespace

namespace {

int CountLines(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(Autoplay, TheBotWinsLevelsOneToTen) {
  TempDir data;
  const auto r = RunProcess({BREVO_EXE, "--headless", "--autoplay", "--levels", "1-10", "--seed", "1", "--data-dir",
                             data.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(CountLines(r.output, "\"won\":true"), 10) << r.output;
  EXPECT_EQ(CountLines(r.output, "\"won\":false"), 0) << r.output;
  EXPECT_NE(r.output.find("{\"level\":10,"), std::string::npos) << r.output;
}

// The bot's lines, parsed, in order.
std::vector<nlohmann::json> BotLines(const std::string& output) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("{\"level\":", 0) == 0) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

// Between the levels the bot goes through what a player meets: the result after every level, the
// skin unlock whenever the progress fills, the chest room after every fifth level, and an upgrade
// bought once the diamonds pay for it. Each line names the dialogs met after its level.
TEST(Autoplay, OverLevelsOneToFifteenTheBotMeetsTheDialogsBetweenLevelsAndWinsEach) {
  TempDir data;
  const auto r = RunProcess({BREVO_EXE, "--headless", "--autoplay", "--levels", "1-15", "--seed", "1", "--data-dir",
                             data.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::vector<nlohmann::json> lines = BotLines(r.output);
  ASSERT_EQ(lines.size(), 15u) << r.output;
  std::set<std::string> met;
  int upgrades = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json& line = lines[i];
    SCOPED_TRACE(line.dump());
    EXPECT_EQ(line["level"], static_cast<int>(i) + 1);
    EXPECT_EQ(line["won"], true);
    const auto dialogs = line.at("dialogs").get<std::vector<std::string>>();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.front(), "ResultView") << "the result comes first";
    met.insert(dialogs.begin(), dialogs.end());
    upgrades += static_cast<int>(line.at("upgrades").size());
    for (const auto& name : line.at("upgrades")) EXPECT_EQ(name, "RewardCount");
    if ((i + 1) % 5 == 0) {
      EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "ChestRoom"), dialogs.end()) << "every fifth level";
    }
  }
  // The result, the chest room, the skin unlock, the daily bonus, the video offers (the free trial
  // skin and the wheel share the one offer view) and the wheel itself.
  for (const char* dialog : {"ResultView", "ChestRoom", "SkinUnlock", "DailyRewardView", "BoxView", "WheelView"}) {
    EXPECT_EQ(met.count(dialog), 1u) << dialog;
  }
  EXPECT_GT(upgrades, 0) << "no upgrade bought";
  EXPECT_EQ(r.output.find("AutoPlayer: dialog"), std::string::npos) << "no dialog was stuck or unknown";
}

// The whole shipped set: every level is won by the steering bot, and from level 3 on none is won
// by a blade that is never steered. Each line tells how much steering the level took and how close
// the blade came to an obstacle.
TEST(Autoplay, TheSteeringBotWinsEveryLevelAndTheIdleBotLosesEachFromTheThird) {
  struct Case {
    const char* bot;
    int firstLost;  // levels from here on are lost; before it, won
    int exitCode;
  };
  for (const Case& c : {Case{"steer", 41, 0}, Case{"idle", 3, 1}}) {
    SCOPED_TRACE(c.bot);
    TempDir data;
    const auto r = RunProcess({BREVO_EXE, "--headless", "--autoplay", "--bot", c.bot, "--levels", "1-40", "--seed",
                               "1", "--data-dir", data.path().string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    const std::vector<nlohmann::json> lines = BotLines(r.output);
    ASSERT_EQ(lines.size(), 40u) << r.output;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const nlohmann::json& line = lines[i];
      SCOPED_TRACE(line.dump());
      const int level = static_cast<int>(i) + 1;
      EXPECT_EQ(line["level"], level);
      EXPECT_EQ(line["won"], level < c.firstLost);
      const double pixels = line.at("steering_pixels").get<double>();
      if (std::string(c.bot) == "idle") {
        EXPECT_EQ(pixels, 0.0) << "the idle bot never steers";
      } else {
        EXPECT_GT(pixels, 0.0);
      }
      // Levels from the second have obstacles; a lost level ends touching one.
      if (level >= 2) {
        ASSERT_TRUE(line.at("closest_pass").is_number());
        const double pass = line["closest_pass"].get<double>();
        EXPECT_GE(pass, 0.0);
        if (level >= c.firstLost) {
          EXPECT_LT(pass, 0.05);
        }
      }
    }
  }
}

TEST(Autoplay, AnUnknownBotIsRefusedWithTheBotsThereAre) {
  const auto r = RunProcess({BREVO_EXE, "--headless", "--autoplay", "--bot", "lazy", "--levels", "1-1"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--bot: lazy not in {steer,idle}"), std::string::npos) << r.output;
  EXPECT_EQ(BotLines(r.output).size(), 0u) << r.output;
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The bot starts from level 1: without a folder of its own it would set the player's save back.
TEST(Autoplay, WithoutADataFolderTheBotLeavesThePlayersSaveAlone) {
  TempDir home;
  const std::string xdg = "XDG_DATA_HOME=" + home.path().string();
  const std::filesystem::path own = home.path() / "brevo";
  // The player's own save, some levels in.
  auto r = RunProcess({BREVO_EXE, "--headless", "--autoplay", "--levels", "1-2", "--seed", "1", "--data-dir", own.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto before = Snapshot(own);
  ASSERT_FALSE(before.empty());

  // The plain command without a display lets the bot play, as does --autoplay.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{BREVO_EXE, "--seed", "2"},
        std::vector<std::string>{BREVO_EXE, "--headless", "--autoplay", "--levels", "1-1", "--seed", "2"}}) {
    r = RunProcess(args, {xdg, "DISPLAY=", "WAYLAND_DISPLAY="});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GE(CountLines(r.output, ",\"won\":true,"), 1) << r.output;
    EXPECT_EQ(Snapshot(own), before) << "the player's save was changed by the bot";
    const std::string said = "the bot plays in the temporary data folder ";
    const size_t at = r.output.find(said);
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(CountLines(r.output, said), 1);
    const size_t from = at + said.size();
    const std::string folder = r.output.substr(from, r.output.find(',', from) - from);
    EXPECT_NE(folder.find("brevo-bot-"), std::string::npos) << folder;
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " is left behind";
  }
}

TEST(Autoplay, WithoutADisplayThePlainCommandPlaysTheFirstThreeLevels) {
  TempDir data;
  const auto r = RunProcess({BREVO_EXE, "--seed", "2", "--data-dir", data.path().string()},
                            {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("no display found"), std::string::npos) << r.output;
  EXPECT_EQ(CountLines(r.output, ",\"won\":true,"), 3) << r.output;
}

}  // namespace

namespace {

bool Has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

// The console shows warnings and errors; --verbose adds the information lines. The log file keeps
// every line either way.
TEST(Console, InformationLinesNeedVerboseAndAlwaysReachTheLogFile) {
  for (const bool verbose : {false, true}) {
    TempDir data;
    const std::string logFile = data.file("brevo.log");
    std::vector<std::string> args{BREVO_EXE, "--headless", "--frames", "60", "--data-dir", data.path().string(),
                                  "--log-file", logFile};
    if (verbose) args.push_back("--verbose");
    const auto r = RunProcess(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Has(r.output, "scene loaded: StartScene"), verbose) << r.output;
    EXPECT_EQ(Has(r.output, "[info]"), verbose) << r.output;
    EXPECT_TRUE(Has(ReadFile(logFile), "[info] scene loaded: StartScene")) << "verbose " << verbose;
  }
}

// The built-in server address is a placeholder: a start without a real one asks nobody.
TEST(Console, WithoutAServerAddressNoRequestIsMade) {
  TempDir data;
  const auto r = brevo::test::RunProcess(
      {BREVO_EXE, "--headless", "--frames", "60", "--verbose", "--data-dir", data.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "RequestServerCfg skipped")) << r.output;
  EXPECT_FALSE(Has(r.output, "HTTP request")) << r.output;
  EXPECT_FALSE(Has(r.output, "Server Response")) << r.output;
}

// OpenAL and ALSA complain on stderr when no sound device opens. An ALSA set-up without a
// default device makes them do so on any machine.
TEST(Console, AudioBackEndMessagesNeedVerbose) {
  for (const bool verbose : {false, true}) {
    TempDir data;
    const std::string alsaConf = data.file("asound.conf");
    std::ofstream(alsaConf) << "";
    const std::string logFile = data.file("brevo.log");
    std::vector<std::string> args{BREVO_EXE, "--scene", "DialogSample", "--screenshot", data.file("shot.png"),
                                  "--frames", "2", "--data-dir", data.path().string(), "--log-file", logFile};
    if (verbose) args.push_back("--verbose");
    const auto r = RunProcess(args, {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=alsa", "ALSA_CONFIG_PATH=" + alsaConf});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "audio: no device, running silent")) << r.output;
    EXPECT_EQ(Has(r.output, "ALSA lib"), verbose) << r.output;
    EXPECT_EQ(Has(r.output, "AL lib:"), verbose) << r.output;
    EXPECT_TRUE(Has(ReadFile(logFile), "[info] ALSA lib")) << "verbose " << verbose;
  }
}

}  // namespace

// Where nothing holds the window to the display's rate (the offscreen driver here), the cap does.
// Only the upper bound is checked: a busy machine makes frames slower, never faster. The program
// opens a window only where it sees a display; the offscreen driver needs none, so one is named.
TEST(Window, TheFrameCapHoldsTheFramesPerWallSecond) {
  brevo::test::TempDir data;
  const auto r = RunProcess({BREVO_EXE, "--frames", "60", "--fps-cap", "20", "--verbose", "--data-dir",
                             data.path().string()},
                            {"SDL_VIDEODRIVER=offscreen", "DISPLAY=:0"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::regex line(R"(window run ended after 60 frames in ([0-9.]+) s \(([0-9.]+) frames per second\))");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, line)) << r.output;
  EXPECT_LE(std::stod(m[2].str()), 20.5);
  EXPECT_GE(std::stod(m[1].str()), 2.9);
}

// A designer's look at a dialog: opened over the game view, and what shows written as JSON. The
// frames outlast the loading scene's wait for the server (two simulated seconds): headless frames
// outrun the wall clock, so the run must not count on the refused request being answered first.
TEST(Window, APreviewedDialogShowsOverTheGameViewAndTheDumpListsItsButtonsInsideTheWindow) {
  TempDir data;
  const std::string dump = data.file("ui.json");
  const auto r = RunProcess({BREVO_EXE, "--headless", "--frames", "240", "--preview-dialog", "SettingView",
                             "--dump-ui", dump, "--data-dir", data.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json ui = nlohmann::json::parse(ReadFile(dump));
  const int w = ui.at("window").at("width"), h = ui.at("window").at("height");
  std::set<std::string> buttons;
  for (const auto& b : ui.at("buttons")) {
    buttons.insert(b.at("name").get<std::string>());
    const auto rect = b.at("rect").get<std::vector<float>>();
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_GE(rect[0], 0.0f) << b.dump();
    EXPECT_GE(rect[1], 0.0f) << b.dump();
    EXPECT_LE(rect[0] + rect[2], w) << b.dump();
    EXPECT_LE(rect[1] + rect[3], h) << b.dump();
  }
  EXPECT_EQ(buttons.count("btnSettingsClose"), 1u) << ui.dump();
  EXPECT_EQ(buttons.count("Setting"), 1u) << "the game view is behind it";
  EXPECT_FALSE(ui.at("texts").empty());

  const auto unknown = RunProcess({BREVO_EXE, "--headless", "--frames", "10", "--preview-dialog", "NoSuchView",
                                   "--data-dir", data.path().string()});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.output.find("known: ResultView"), std::string::npos) << unknown.output;
}

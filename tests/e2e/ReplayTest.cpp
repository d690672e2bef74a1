// Whole runs of the program recorded and played back, and runs that must come out the same every
// time: the bot's lines and the stored profile.
#include "engine/core/Engine.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"
#include "tests/support/TestHttpServer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brevo::test::TempDir;
using Json = nlohmann::json;

constexpr const char* START_TIME = "2026-03-02 10:00";
constexpr const char* PROFILE_KEY = "brevo_player_key";

// The program as these tests start it: never reaching outside this machine.
brevo::test::ProcessResult Brevo(std::vector<std::string> args) {
  args.insert(args.begin(), BREVO_EXE);
  args.insert(args.end(), {"--server-config-url", "http://127.0.0.1:9/union_malvict/game.html"});
  return brevo::test::RunProcess(args);
}

// What a run left behind: the bot's lines without the one field that measures the wall clock on
// purpose, and the stored profile.
struct Outcome {
  std::vector<Json> levels;
  std::string profile;
  std::string log;
};

Outcome Read(const brevo::test::ProcessResult& r, const TempDir& data) {
  Outcome out;
  out.log = r.output;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("{\"level\":", 0) != 0) continue;
    Json j = Json::parse(line);
    j.erase("wall_seconds");
    out.levels.push_back(j);
  }
  engine::Engine engine;
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  if (store.Open(data.file("store.db"))) out.profile = store.GetString(PROFILE_KEY, "");
  store.Close();
  return out;
}

Outcome PlayBot(const TempDir& data, std::vector<std::string> extra) {
  std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "1-5", "--seed", "11",
                                   "--start-time", START_TIME, "--data-dir", data.path().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto r = Brevo(args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return Read(r, data);
}

void ExpectSame(const Outcome& a, const Outcome& b) {
  ASSERT_EQ(a.levels.size(), 5u) << a.log;
  ASSERT_EQ(b.levels.size(), 5u) << b.log;
  for (std::size_t i = 0; i < a.levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_TRUE(a.levels[i].at("won").get<bool>()) << a.levels[i];
    EXPECT_EQ(a.levels[i], b.levels[i]);
  }
  ASSERT_FALSE(a.profile.empty()) << a.log;
  EXPECT_EQ(a.profile, b.profile);
}

std::string Text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A recorded bot session played back with no bot at the controls (in a fresh folder) pays the
// same fruit, multipliers and diamonds and stores the same profile; the replay takes its finger
// from the file, not from the bot.
TEST(Replay, ABotSessionPlayedBackGivesTheSameLevelsAndProfile) {
  TempDir recordData, replayData, files;
  const std::string tape = files.file("session.txt");
  const Outcome recorded = PlayBot(recordData, {"--record", tape});
  const std::string text = Text(tape);
  ASSERT_EQ(text.rfind("brevo-input 1\n", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find(" touch down "), std::string::npos) << "the bot's finger is in the file";
  EXPECT_NE(text.find(" press "), std::string::npos) << "so are its presses on the dialogs";

  const auto r = Brevo({"--headless", "--replay", tape, "--data-dir", replayData.path().string(), "--verbose"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("the player's input is ignored"), std::string::npos) << r.output;
  ExpectSame(recorded, Read(r, replayData));

  // The same file with the finger's first start drag taken out: the runs cannot start as
  // recorded, so the replay does not come out the same.
  std::string cut = text;
  const std::size_t move = cut.find(" touch move ");
  ASSERT_NE(move, std::string::npos);
  const std::size_t from = cut.rfind('\n', move) + 1;
  cut.erase(from, cut.find('\n', move) + 1 - from);
  const std::string cutTape = files.file("cut.txt");
  std::ofstream(cutTape, std::ios::binary) << cut;
  TempDir cutData;
  const auto c = Brevo({"--headless", "--replay", cutTape, "--data-dir", cutData.path().string()});
  const Outcome diverged = Read(c, cutData);
  EXPECT_NE(diverged.profile, recorded.profile) << c.output;
}

// Recorded headless, played back in a (hidden) window that draws every frame: the same level.
TEST(Replay, AHeadlessRecordingPlaysTheSameInAWindow) {
  TempDir recordData, replayData, files;
  const std::string tape = files.file("level1.txt");
  const auto r = Brevo({"--headless", "--autoplay", "--levels", "1-1", "--seed", "5", "--start-time", START_TIME,
                        "--data-dir", recordData.path().string(), "--record", tape});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Outcome recorded = Read(r, recordData);
  const auto w = Brevo({"--replay", tape, "--screenshot", files.file("end.png"), "--data-dir", replayData.path().string()});
  EXPECT_EQ(w.exitCode, 0) << w.output;
  const Outcome replayed = Read(w, replayData);
  ASSERT_EQ(recorded.levels.size(), 1u) << recorded.log;
  ASSERT_EQ(replayed.levels.size(), 1u) << replayed.log;
  EXPECT_EQ(recorded.levels[0], replayed.levels[0]);
  EXPECT_EQ(recorded.profile, replayed.profile);
}

// The server's answer is part of the run: recorded while a server on this machine answers, the
// session plays back the same with the server gone.
TEST(Replay, TheServerConfigurationIsPlayedBackFromTheRecording) {
  TempDir recordData, replayData, files;
  const std::string tape = files.file("served.txt");
  {
    brevo::test::TestHttpServer server;
    ASSERT_TRUE(server.listening());
    server.Route("/union_malvict/game.html",
                 brevo::test::Answer(200, R"({"longInterval":60,"shortInterval":20,"union3":true})"));
    const auto r = brevo::test::RunProcess({BREVO_EXE, "--headless", "--autoplay", "--levels", "1-2", "--seed", "2",
                                            "--start-time", START_TIME, "--data-dir", recordData.path().string(),
                                            "--record", tape, "--server-config-url",
                                            server.Url("/union_malvict/game.html")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(server.RequestCount(), 1u);
  }
  EXPECT_NE(Text(tape).find(" answer {"), std::string::npos);
  const auto w = Brevo({"--headless", "--replay", tape, "--data-dir", replayData.path().string()});
  EXPECT_EQ(w.exitCode, 0) << w.output;
  engine::Engine engine;
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  for (const TempDir* data : {&recordData, &replayData}) {
    ASSERT_TRUE(store.Open(data->file("store.db")));
    EXPECT_EQ(store.GetInt("is_union", 0), 1) << "the served configuration took effect\n" << w.output;
    store.Close();
  }
}

TEST(Replay, TwoBotRunsWithOneSeedAndStartAreTheSame) {
  TempDir first, second;
  ExpectSame(PlayBot(first, {}), PlayBot(second, {}));
}

// The same run drawn twice gives the same picture, down to which of two surfaces at one depth
// shows (their draw order does not follow where the heap put them).
TEST(Replay, TheSameRunGivesTheSamePicture) {
  TempDir data;
  std::vector<std::string> shots;
  for (const char* name : {"first.png", "second.png"}) {
    TempDir runData;
    const auto r = Brevo({"--screenshot", data.file(name), "--frames", "150", "--seed", "5", "--start-time",
                          START_TIME, "--lang", "en", "--data-dir", runData.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    shots.push_back(Text(data.file(name)));
    ASSERT_GT(shots.back().size(), 1000u);
  }
  EXPECT_TRUE(shots[0] == shots[1]) << "the two screenshots differ";
}

// A small recording that plays, and the same with one fault each: every broken one is refused
// with its line named before the game starts (nothing is written to the data folder).
TEST(Replay, ABrokenOrCutRecordingIsRefusedWithItsLineAndNothingStarts) {
  const std::string good =
      "brevo-input 1\n"
      "set seed 3\n"
      "set ad-seed 3\n"
      "set clock 1772445600000 0\n"
      "set ads always\n"
      "set ad-seconds 3\n"
      "set screen 540 960\n"
      "1 dt 0.0166666675\n"
      "2 dt 0.0166666675\n"
      "2 touch down 9 270 760\n"
      "3 dt 0.0166666675\n"
      "3 touch up 9 270 760\n"
      "end 3\n";
  struct Case {
    const char* name;
    const char* from;  // replaced in the good file ...
    const char* to;    // ... by this
    const char* says;  // what the refusal names
  };
  const Case cases[] = {
      {"plays as it is", "", "", nullptr},
      {"another format", "brevo-input 1", "brevo-save 1", "line 1"},
      {"a later version", "brevo-input 1", "brevo-input 9", "line 1: version 9"},
      {"cut short", "end 3\n", "", "cut short"},
      {"cut inside a frame", "3 touch up 9 270 760\nend 3\n", "3 touch up 9", "line 12"},
      {"a frame skipped", "3 dt", "4 dt", "line 11: frame 4 follows frame 2"},
      {"an unknown event", "2 touch down", "2 tap down", "line 10: unknown event"},
      {"a touch without its place", "2 touch down 9 270 760", "2 touch down 9 270", "line 10"},
      {"a number that is not one", "2 touch down 9 270 760", "2 touch down 9 270 7x0", "line 10"},
      {"an event of another frame", "3 touch up", "2 touch up", "line 12: an event of frame 2"},
      {"an answer that is not JSON", "3 touch up 9 270 760", "3 answer {\"ok\":", "line 12: expected \"answer"},
      {"the end miscounted", "end 3", "end 4", "line 13"},
      {"a setting missing", "set ads always\n", "", "\"ads\" is missing"},
      {"a setting wrong", "set ad-seconds 3", "set ad-seconds -3", "line 6"},
  };
  TempDir files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = good;
    if (*c.from) {
      const std::size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::string(c.from).size(), c.to);
    }
    const std::string tape = files.file("tape.txt");
    std::ofstream(tape, std::ios::binary | std::ios::trunc) << text;
    TempDir data;
    // The built-in server address names no real host, so no answer is asked for (the file has none).
    const auto r = brevo::test::RunProcess({BREVO_EXE, "--headless", "--replay", tape, "--data-dir", data.path().string()});
    if (!c.says) {
      EXPECT_EQ(r.exitCode, 0) << r.output;
      EXPECT_TRUE(std::filesystem::exists(data.path() / "store.db")) << r.output;
      continue;
    }
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(tape), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nothing was played"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "store.db")) << "the game did not start\n" << r.output;
  }
}

}  // namespace

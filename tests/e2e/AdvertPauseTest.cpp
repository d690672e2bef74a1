// Whole games with the desktop adverts always ready, played by the bot twice with the same seed and
// adverts of different lengths. A full-screen advert stops the game under it, so what a level pays
// must not depend on how long its interstitial ran: once in this process, through the same set-up
// the program makes, and once as the program itself.
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/boot/GamePrepare.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/play/AutoPlayer.hpp"
#include "game/play/BrevoGameView.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brevo::test::TempDir;
using Json = nlohmann::json;

constexpr int LAST_LEVEL = 5;
constexpr std::uint32_t SEED = 7;
constexpr float FRAME = 1.0f / 60.0f;

// One bot line per level, with what the run decided; the simulated seconds stay in (game time stands
// under an advert), the wall seconds do not.
struct Outcome {
  std::vector<Json> levels;
  int interstitials = 0;
  std::string log;
};

Json Decided(const Json& line) {
  Json out;
  for (const char* key : {"level", "won", "fruit", "multiplier", "gold", "diamonds", "simulated_seconds"}) {
    out[key] = line.at(key);
  }
  return out;
}

int InterstitialsIn(const std::filesystem::path& analytics) {
  std::ifstream in(analytics);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    n += line.find("\"event\":\"Brevo_WatchISSourceStart\"") != std::string::npos;
  }
  return n;
}

// The program's headless set-up, in this process: the desktop SDK with the given advert length, the
// bot, the boot scene, fixed frames and a clock that follows them.
Outcome PlayHere(float adSeconds) {
  TempDir data;
  engine::DataDir::Set(data.path().string());
  engine::Clock::Fix(engine::Clock::LocalMillisOf(2026, 3, 1, 12));
  Outcome out;
  {
    engine::Engine engine;
    brevo::GameRoot root;
    engine.Seed(SEED);
    EXPECT_TRUE(engine::KeyValueStore::Get().Open(data.file("store.db")));
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    brevo::DesktopSdkSettings sdk;
    sdk.ads = brevo::AdReadiness::Always;
    sdk.adSeconds = adSeconds;
    sdk.adSeed = SEED;
    brevo::AndroidUtils::SetSdk(std::make_unique<brevo::DesktopSdk>(sdk));
    brevo::SetUpGame();
    brevo::AutoPlayer::Options options;
    options.firstLevel = 1;
    options.lastLevel = LAST_LEVEL;
    brevo::AutoPlayer* bot = brevo::AutoPlayer::Install(options);
    bot->output = [&out](const std::string& line) { out.levels.push_back(Decided(Json::parse(line))); };
    EXPECT_TRUE(engine.scenes().LoadScene(brevo::FIRST_SCENE));
    double simulatedMillis = 0.0;
    std::int64_t clockMillis = 0;
    for (int f = 0; f < LAST_LEVEL * 400 * 60 && !engine.quitRequested(); ++f) {
      engine.Tick(FRAME);
      simulatedMillis += FRAME * 1000.0;
      engine::Clock::Advance(static_cast<std::int64_t>(simulatedMillis) - clockMillis);
      clockMillis = static_cast<std::int64_t>(simulatedMillis);
    }
    EXPECT_TRUE(bot->finished());
    EXPECT_EQ(engine.exitCode(), 0);
    engine::KeyValueStore::Get().Close();
  }
  out.interstitials = InterstitialsIn(data.path() / brevo::DesktopSdk::ANALYTICS_FILE);
  engine::Clock::Reset();
  return out;
}

Outcome PlayProgram(const std::string& adSeconds) {
  TempDir data;
  const auto r = brevo::test::RunProcess({BREVO_EXE, "--headless", "--autoplay", "--levels",
                                          "1-" + std::to_string(LAST_LEVEL), "--seed", std::to_string(SEED), "--ads",
                                          "always", "--ad-seconds", adSeconds, "--data-dir", data.path().string()});
  Outcome out;
  out.log = r.output;
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("{\"level\":", 0) == 0) out.levels.push_back(Decided(Json::parse(line)));
  }
  out.interstitials = InterstitialsIn(data.path() / brevo::DesktopSdk::ANALYTICS_FILE);
  return out;
}

void ExpectSameLevels(const Outcome& shortAds, const Outcome& longAds) {
  ASSERT_EQ(shortAds.levels.size(), static_cast<std::size_t>(LAST_LEVEL)) << shortAds.log;
  ASSERT_EQ(longAds.levels.size(), static_cast<std::size_t>(LAST_LEVEL)) << longAds.log;
  // Without an interstitial the comparison would prove nothing.
  EXPECT_GE(shortAds.interstitials, 1);
  EXPECT_GE(longAds.interstitials, 1);
  for (int i = 0; i < LAST_LEVEL; ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_EQ(shortAds.levels[i]["multiplier"], longAds.levels[i]["multiplier"]);
    EXPECT_EQ(shortAds.levels[i], longAds.levels[i]);
  }
}

TEST(AdvertPause, InProcessTheSameSeedPaysTheSameWhateverTheAdvertsLength) {
  const Outcome shortAds = PlayHere(0.2f);
  const Outcome longAds = PlayHere(5.0f);
  ExpectSameLevels(shortAds, longAds);
}

TEST(AdvertPause, TheProgramPrintsTheSameMultipliersWhateverTheAdvertsLength) {
  const Outcome shortAds = PlayProgram("0.2");
  const Outcome longAds = PlayProgram("5");
  ExpectSameLevels(shortAds, longAds);
}

}  // namespace

// The profile survives the game being killed at any moment. A child process plays the part of the
// game: it opens the store file, loads the profile and changes it through PlayerMan as a session
// does, with a checkpoint now and then as scene loads start it (on a worker) or as one is made in
// place, and after each change the store took it reports the profile's counters through a pipe.
// The test kills it with SIGKILL at a random moment (while it opens, saves or checkpoints), again
// and again on the same file; after every kill the store opens as it stands, the profile reads,
// and nothing the child reported is missing.
//
// It runs for BREVO_KILL_SECONDS seconds (3 when unset): longer runs find rarer moments.
#include "game/data/PlayerMan.hpp"

#include "engine/platform/KeyValueStore.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace brevo {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The profile's counters that only grow while the child plays.
struct Counters {
  std::int32_t diamonds = 0;
  std::int32_t rewardedAds = 0;
  std::int32_t interstitials = 0;
  std::int32_t skins = 0;  // owned skins, out of skins 1 to 9 of the shipped table
};

Counters CountersOf(const PlayerInfo& p) {
  Counters c;
  c.diamonds = p.diamonds;
  c.rewardedAds = p.rewardedAdCount;
  c.interstitials = p.interstitialAdCount;
  if (p.skinMap) {
    for (const auto& [id, owned] : *p.skinMap) c.skins += owned ? 1 : 0;
  }
  return c;
}

double Seconds() {
  const char* text = std::getenv("BREVO_KILL_SECONDS");
  const double seconds = text ? std::atof(text) : 0.0;
  return seconds > 0.0 ? seconds : 3.0;
}

[[noreturn]] void PlayUntilKilled(const std::string& file, int reportFd, unsigned seed) {
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  if (!store.Open(file)) _exit(2);
  PlayerMan& man = *PlayerMan::Instance();
  man.InitData();
  std::mt19937 rng(seed);
  for (int i = 0; i < 1'000'000; ++i) {
    switch (rng() % 5) {
      case 0:
        man.AddDiamonds(static_cast<std::int32_t>(1 + rng() % 50), "kill test", "", 0, false);
        break;
      case 1:
        man.AddRewardedAdCount();
        break;
      case 2:
        man.SetClaimedSkin(static_cast<std::int32_t>(2 + rng() % 8));
        break;
      case 3:
        man.AddInterstitialAdCount();
        break;
      default:
        man.SetSkinPercent(static_cast<float>(rng() % 100) / 100.0f);
        break;
    }
    // Only what the store took is reported as saved.
    if (!store.isSaving()) _exit(3);
    const Counters c = CountersOf(man.player);
    if (write(reportFd, &c, sizeof c) != static_cast<ssize_t>(sizeof c)) _exit(4);
    // Scene loads start a checkpoint on a worker; one is made in place now and then as well.
    if (rng() % 16 == 0) {
      if (rng() % 4 == 0) {
        store.Checkpoint();
      } else {
        store.StartCheckpoint();
      }
    }
  }
  _exit(0);
}

class PlayerManKillTest : public test::EngineTest {
 protected:
  // Runs one child until `after` has passed (or it ends); gives the last counters it reported and
  // how many reports came.
  int PlayAndKill(const std::string& file, unsigned seed, std::chrono::microseconds after, Counters* last) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      close(fds[0]);
      PlayUntilKilled(file, fds[1], seed);
    }
    close(fds[1]);
    const SteadyClock::time_point killAt = SteadyClock::now() + after;
    bool killed = false;
    int reports = 0;
    std::string pending;
    char buffer[4096];
    for (;;) {
      if (!killed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - SteadyClock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count()) + 1) == 0) {
          kill(child, SIGKILL);
          killed = true;
          continue;
        }
      }
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the child is gone and everything it wrote has been read
      pending.append(buffer, static_cast<std::size_t>(n));
      while (pending.size() >= sizeof(Counters)) {
        std::memcpy(last, pending.data(), sizeof(Counters));
        pending.erase(0, sizeof(Counters));
        ++reports;
      }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const bool diedAsTold = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(diedAsTold || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "child status " << status;
    return reports;
  }
  test::TempDir dir_;
};

TEST_F(PlayerManKillTest, NoSavedChangeIsLostWhenTheGameIsKilledAtAnyMoment) {
  const std::string file = dir_.file("store.db");
  const auto end = SteadyClock::now() + std::chrono::duration<double>(Seconds());
  std::mt19937 rng(20261225);
  Counters saved;  // the last counters any child reported
  int kills = 0;
  int reports = 0;
  while (SteadyClock::now() < end && !HasFailure()) {
    // From the first instants (opening the file, loading) to well into the saves.
    const std::chrono::microseconds after(rng() % 30'000);
    Counters last = saved;
    const int n = PlayAndKill(file, static_cast<unsigned>(rng()), after, &last);
    ASSERT_GE(n, 0) << "fork or pipe failed";
    ++kills;
    reports += n;
    if (n > 0) saved = last;

    engine::KeyValueStore reader;
    ASSERT_TRUE(reader.Open(file)) << "after kill " << kills << ": " << reader.stateReason();
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      ASSERT_EQ(entry.path().filename().string().rfind("store.db", 0), 0u) << entry.path();
      ASSERT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << "after kill " << kills;
    }
    const std::string text = reader.GetString(PlayerMan::PLAYER_KEY, "");
    if (reports == 0) continue;  // nothing saved yet
    std::string error;
    const auto profile = PlayerInfoJson::Read(text, &error);
    ASSERT_TRUE(profile) << "after kill " << kills << ": " << error << "\n" << text;
    const Counters stored = CountersOf(*profile);
    ASSERT_GE(stored.diamonds, saved.diamonds) << "after kill " << kills;
    ASSERT_GE(stored.rewardedAds, saved.rewardedAds) << "after kill " << kills;
    ASSERT_GE(stored.interstitials, saved.interstitials) << "after kill " << kills;
    ASSERT_GE(stored.skins, saved.skins) << "after kill " << kills;
    // The next child starts from what this one left, as the next session would.
    saved = stored;
  }
  EXPECT_GT(kills, 10);
  EXPECT_GT(reports, 0) << "no child lived to save anything";
  RecordProperty("kills", kills);
  RecordProperty("saves", reports);
}

}  // namespace
}  // namespace brevo

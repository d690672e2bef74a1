// A healthy store file that cannot be written now (another program's lock, write protection, a
// full disk, a folder in its place) is never moved aside: it is read when it can be, writes that
// do not reach it report false and stay readable, and they are stored once the file takes writes
// again. The trouble is real: another process holding SQLite's locks, a write-protected file with
// root's override of file modes dropped (tests/support/StoreTrouble.hpp), RLIMIT_FSIZE in a child.
#include "engine/platform/KeyValueStore.hpp"

#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/StoreTrouble.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using brevo::test::EngineTest;
using brevo::test::StoreHolder;
using brevo::test::WithoutModeOverride;
using brevo::test::TempDir;
using engine::KeyValueStore;
using State = engine::KeyValueStore::State;

const std::string PROFILE = R"({"level":7,"diamonds":4321})";

std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files next to the store other than the store's own: a moved-aside copy shows up here.
std::vector<std::string> Strangers(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != "store.db" && name != "store.db-wal" && name != "store.db-shm") out.push_back(name);
  }
  return out;
}

class KeyValueStoreTroubleTest : public EngineTest {
 public:
  std::string file() const { return dir.file("store.db"); }
  // A healthy store holding the player's profile and one setting, closed again.
  void MakeStore() {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file()));
    ASSERT_TRUE(store.SetString("brevo_player_key", PROFILE));
    ASSERT_TRUE(store.SetInt("music_on", 0));
  }

 protected:
  // What a fresh open of the file finds, once nothing stands in the way any more.
  void ExpectStored(const std::string& key, const std::string& value) {
    KeyValueStore reader;
    ASSERT_TRUE(reader.Open(file()));
    EXPECT_EQ(reader.GetString(key, "<absent>"), value) << key;
  }
  TempDir dir;
};

// The file could not be written at start-up: it is read, left exactly as it was, and what the run
// writes meanwhile is kept in memory until a checkpoint finds the file writable again.
TEST_F(KeyValueStoreTroubleTest, AnUnwritableStoreIsReadAndLeftAloneAndTakesTheWritesOnceItCan) {
  struct Case {
    const char* name;
    // Makes the trouble; the returned action ends it.
    std::function<std::function<void()>(KeyValueStoreTroubleTest&)> trouble;
  };
  const std::vector<Case> cases = {
      {"locked by another program, even against readers",
       [](KeyValueStoreTroubleTest& t) -> std::function<void()> {
         auto holder = std::make_shared<StoreHolder>(t.file(), StoreHolder::Exclusive());
         EXPECT_TRUE(holder->holding());
         return [holder] { holder->Release(); };
       }},
      {"write-protected",
       [](KeyValueStoreTroubleTest& t) -> std::function<void()> {
         chmod(t.file().c_str(), 0444);
         auto lowered = std::make_shared<WithoutModeOverride>();
         EXPECT_TRUE(lowered->active());
         // Write access comes back as it would for a player: to the store's files, the one
         // beside it that SQLite made while reading included.
         const std::string file = t.file();
         return [lowered, file] {
           for (const char* suffix : {"", "-shm", "-wal"}) chmod((file + suffix).c_str(), 0644);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    MakeStore();
    const std::string before = ReadBytes(file());
    std::function<void()> end = c.trouble(*this);

    engine::Log::StartCapture();
    KeyValueStore store;
    EXPECT_FALSE(store.Open(file()));
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(store.state(), State::ReadOnly) << log;
    EXPECT_FALSE(store.stateReason().empty());
    EXPECT_NE(log.find(file()), std::string::npos) << log;
    EXPECT_FALSE(store.isSaving());
    EXPECT_EQ(store.GetString("brevo_player_key"), PROFILE) << "the stored profile shows";
    EXPECT_EQ(store.GetInt("music_on", 1), 0);

    // Writes report that they were not stored; reads see them all the same.
    EXPECT_FALSE(store.SetString("brevo_player_key", R"({"level":8})"));
    EXPECT_FALSE(store.SetInt("vibrate_on", 1));
    EXPECT_FALSE(store.DeleteKey("music_on"));
    EXPECT_EQ(store.GetString("brevo_player_key"), R"({"level":8})");
    EXPECT_EQ(store.GetInt("vibrate_on"), 1);
    EXPECT_FALSE(store.HasKey("music_on"));
    EXPECT_EQ(store.pendingWrites(), 3u);
    store.Checkpoint();  // still in trouble: nothing changes
    EXPECT_EQ(store.state(), State::ReadOnly);
    EXPECT_EQ(ReadBytes(file()), before) << "the file is left exactly as it was";
    EXPECT_TRUE(Strangers(dir.path()).empty()) << "nothing was moved aside";

    end();
    store.Checkpoint();
    EXPECT_EQ(store.state(), State::Writable);
    EXPECT_TRUE(store.isSaving());
    EXPECT_EQ(store.pendingWrites(), 0u);
    EXPECT_TRUE(store.SetInt("effect_on", 0));
    store.Close();
    ExpectStored("brevo_player_key", R"({"level":8})");
    KeyValueStore reader;
    ASSERT_TRUE(reader.Open(file()));
    EXPECT_EQ(reader.GetInt("vibrate_on"), 1);
    EXPECT_EQ(reader.GetInt("effect_on", 1), 0);
    EXPECT_FALSE(reader.HasKey("music_on"));
  }
}

// What nothing can read (a folder where the file should be, no folder to make it in) is left alone
// and the run keeps its values in memory.
TEST_F(KeyValueStoreTroubleTest, AStoreThatCannotBeReadIsLeftAloneAndTheRunGoesOnInMemory) {
  std::filesystem::create_directories(dir.path() / "store.db" / "inside");
  engine::Log::StartCapture();
  KeyValueStore store;
  EXPECT_FALSE(store.Open(file()));
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(store.state(), State::MemoryOnly);
  EXPECT_NE(log.find(file()), std::string::npos) << log;
  EXPECT_NE(store.stateReason().find("not a regular file"), std::string::npos) << store.stateReason();
  EXPECT_FALSE(store.SetString("brevo_player_key", PROFILE));
  EXPECT_EQ(store.GetString("brevo_player_key"), PROFILE);
  EXPECT_FALSE(store.isSaving());
  store.Checkpoint();
  EXPECT_EQ(store.GetString("brevo_player_key"), PROFILE);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "store.db" / "inside")) << "the folder is left alone";
  EXPECT_TRUE(Strangers(dir.path()).empty());
}

// A store that another copy of the game is writing (a write transaction open) is still read and
// written as usual once the transaction ends; a write that meets the lock is kept and goes in with
// the next one.
TEST_F(KeyValueStoreTroubleTest, AWriteThatMeetsALockIsKeptAndStoredWithTheNextWrite) {
  MakeStore();
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file()));
  {
    StoreHolder writer(file(), {"BEGIN IMMEDIATE", "UPDATE kv SET value = value WHERE key = 'music_on'"});
    ASSERT_TRUE(writer.holding());
    engine::Log::StartCapture();
    EXPECT_FALSE(store.SetString("brevo_player_key", R"({"level":9})"));
    EXPECT_FALSE(store.SetInt("music_on", 1));
    const std::string log = engine::Log::StopCapture();
    EXPECT_NE(log.find("locked"), std::string::npos) << log;
    EXPECT_EQ(store.GetString("brevo_player_key"), R"({"level":9})");
    EXPECT_EQ(store.GetInt("music_on"), 1);
    EXPECT_FALSE(store.isSaving());
    EXPECT_EQ(store.state(), State::Writable);
  }
  EXPECT_TRUE(store.SetInt("effect_on", 0)) << "the kept writes go in with this one";
  EXPECT_TRUE(store.isSaving());
  EXPECT_TRUE(store.stateReason().empty());
  store.Close();
  ExpectStored("brevo_player_key", R"({"level":9})");
  KeyValueStore reader;
  ASSERT_TRUE(reader.Open(file()));
  EXPECT_EQ(reader.GetInt("music_on"), 1);
  EXPECT_EQ(reader.GetInt("effect_on", 1), 0);
}

// A full disk, made with RLIMIT_FSIZE in a child process: at start-up and in the middle of a run.
// The child reports through a pipe which of its checks failed, one bit each.
TEST_F(KeyValueStoreTroubleTest, AFullDiskLosesNothingAndWritesGoInWhenThereIsRoomAgain) {
  MakeStore();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
    int failed = 0;
    auto check = [&failed](int bit, bool ok) {
      if (!ok) failed |= 1 << bit;
    };
    rlimit none{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);
    {
      // Full at start-up: the profile shows, the file is not touched.
      KeyValueStore store;
      check(0, !store.Open(file()));
      check(1, store.state() == State::ReadOnly || store.state() == State::MemoryOnly);
      check(2, store.GetString("brevo_player_key") == PROFILE);
      check(3, !store.SetString("brevo_player_key", "{}"));
      check(4, store.GetString("brevo_player_key") == "{}");
    }
    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &room);
    {
      // Full in the middle of a run: the write is kept and goes in once there is room.
      KeyValueStore store;
      check(5, store.Open(file()));
      check(6, store.GetString("brevo_player_key") == PROFILE);
      struct stat wal {};
      stat((file() + "-wal").c_str(), &wal);
      rlimit full{static_cast<rlim_t>(wal.st_size), RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &full);
      check(7, !store.SetString("brevo_player_key", std::string(64 * 1024, 'p')));
      check(8, store.GetString("brevo_player_key") == std::string(64 * 1024, 'p'));
      check(9, !store.isSaving());
      setrlimit(RLIMIT_FSIZE, &room);
      check(10, store.SetInt("music_on", 1));
      check(11, store.isSaving());
    }
    _exit(write(fds[1], &failed, sizeof failed) == sizeof failed ? 0 : 1);
  }
  close(fds[1]);
  int failed = -1;
  const bool reported = read(fds[0], &failed, sizeof failed) == sizeof failed;
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(reported && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(failed, 0) << "failed checks (bits): " << std::hex << failed;
  EXPECT_TRUE(Strangers(dir.path()).empty()) << "nothing was moved aside";
  ExpectStored("brevo_player_key", std::string(64 * 1024, 'p'));
}

}  // namespace

/*
 * Tests a key-value store through its public calls, in memory and on disk. The parameterised cases
 * go through the one shared store and repeat the same reads and writes in both modes, so the modes
 * must agree. The file cases build their own store objects over a path in a temporary folder, and
 * often end one before opening the next, so that values can only come back from disk. Several of
 * them compare raw file bytes, or open a copy of the database file without its log, to tell what
 * has reached the main file from what is only in the write-ahead log.
 */
#include "engine/platform/KeyValueStore.hpp"

#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using brevo::test::EngineTest;
using brevo::test::TempDir;
using engine::KeyValueStore;

// A file that cannot be opened gives an empty string, not an error, so an absent file compares
// equal to an empty one.
std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so the bytes are written out before a
// store opens the same path.
void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Each case runs against the in-memory store and against a store file.
class KeyValueStoreModes : public EngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The base set-up runs before the store is touched. With the parameter true the store moves to a
  // file; with false it stays as the base set-up leaves it. A failed open here is a fatal failure,
  // so googletest skips the test body.
  void SetUp() override {
    EngineTest::SetUp();
    if (GetParam()) {
      ASSERT_TRUE(store().Open(dir.file("settings.db")));
    }
  }
  KeyValueStore& store() { return KeyValueStore::Get(); }
  TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Storage, KeyValueStoreModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// All the values are written before the first is read back, so a key that overwrote another would
// show. The embedded-nul case passes its length of 4 explicitly, since building it from the
// literal alone would stop after "a". The large value is 1 << 20 = 1048576 bytes.
TEST_P(KeyValueStoreModes, StringsRoundTripByteForByte) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"brevo_player_key", R"({"level":12,"diamonds":1500,"skins":[1,2,3]})"},
      {"chinese", "果刃：重复监听！"},
      {"embedded_nul", std::string("a\0b\0", 4)},
      {"quote'; DROP TABLE kv; --", "value with 'quotes' and \"double\""},
      {"large", std::string(1 << 20, 'x')},
  };
  for (const auto& [key, value] : cases) store().SetString(key, value);
  for (const auto& [key, value] : cases) {
    EXPECT_TRUE(store().HasKey(key)) << key;
    EXPECT_EQ(store().GetString(key, "fallback"), value) << key;
  }
}

TEST_P(KeyValueStoreModes, IntegersRoundTripAtTheLimits) {
  for (int v : {0, 1, -1, INT_MAX, INT_MIN, 2048}) {
    // The same key is reused, so each pass also overwrites the last value. The fallback 77 is not
    // in the list, so a lost value cannot pass for a stored one.
    store().SetInt("n", v);
    EXPECT_EQ(store().GetInt("n", 77), v);
  }
}

TEST_P(KeyValueStoreModes, OverwriteKeepsOneValueAndTheLatestKind) {
  store().SetString("music_on", "yes");
  store().SetString("music_on", "no");
  EXPECT_EQ(store().GetString("music_on"), "no");

  // A key holds one value of one kind: saving an integer replaces the string, so the string read
  // below gets its fallback.
  store().SetInt("music_on", 1);
  EXPECT_EQ(store().GetInt("music_on", 5), 1);
  EXPECT_EQ(store().GetString("music_on", "none"), "none");

  store().SetString("music_on", "1");
  // The text "1" is not converted to a number, so the integer read answers 5 and not 1.
  EXPECT_EQ(store().GetInt("music_on", 5), 5);
  EXPECT_EQ(store().GetString("music_on"), "1");
}

TEST_P(KeyValueStoreModes, MissingKeysAndOtherKindsAnswerTheFallback) {
  store().SetString("text", "12");
  store().SetInt("number", 12);
  EXPECT_EQ(store().GetInt("text", -3), -3);
  EXPECT_EQ(store().GetString("number", "fb"), "fb");
  EXPECT_EQ(store().GetInt("absent", 9), 9);
  EXPECT_EQ(store().GetString("absent", "fb"), "fb");
  EXPECT_EQ(store().GetString("absent"), "");
  EXPECT_TRUE(store().HasKey("text"));
  EXPECT_TRUE(store().HasKey("number"));
  EXPECT_FALSE(store().HasKey("absent"));
}

TEST_P(KeyValueStoreModes, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEverything) {
  store().SetString("a", "1");
  store().SetInt("b", 2);
  store().SetString("c", "3");
  store().DeleteKey("a");
  // Deleting a key that does not exist must leave the others alone.
  store().DeleteKey("never-there");
  EXPECT_FALSE(store().HasKey("a"));
  EXPECT_EQ(store().GetInt("b"), 2);

  store().DeleteAll();
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store().HasKey(key)) << key;
  // The store goes on working after being emptied.
  store().SetInt("b", 4);
  EXPECT_EQ(store().GetInt("b"), 4);
}

class KeyValueStoreFileTest : public EngineTest {
 protected:
  // As a fixture member, the folder outlives the stores local to a test body, so they are closed
  // before it goes.
  TempDir dir;
};

TEST_F(KeyValueStoreFileTest, ValuesSurviveClosingAndReopening) {
  const std::string file = dir.file("nested/deeper/settings.db");
  {
    KeyValueStore first;
    ASSERT_TRUE(first.Open(file));  // creates both folders
    EXPECT_EQ(first.path(), file);
    first.SetString("brevo_player_key", "{\"level\":3}");
    first.SetInt("effect_on", 0);
    first.SetString("gone", "x");
    first.DeleteKey("gone");
  }
  KeyValueStore second;
  ASSERT_TRUE(second.Open(file));
  EXPECT_EQ(second.GetString("brevo_player_key"), "{\"level\":3}");
  // The fallback is 1 so that a stored 0 can be told from a missing key.
  EXPECT_EQ(second.GetInt("effect_on", 1), 0);
  EXPECT_FALSE(second.HasKey("gone"));

  second.Close();
  EXPECT_EQ(second.path(), "");
  EXPECT_FALSE(second.HasKey("effect_on"));  // back in a fresh memory store

  ASSERT_TRUE(second.Open(file));
  second.DeleteAll();
  second.Close();
  // Reopening shows that the deletion reached the file and not just the open connection.
  ASSERT_TRUE(second.Open(file));
  EXPECT_FALSE(second.HasKey("brevo_player_key"));
  EXPECT_FALSE(second.HasKey("effect_on"));
}

TEST_F(KeyValueStoreFileTest, WritesStayInTheLogUntilCheckpoint) {
  const std::string file = dir.file("settings.db");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  // More commits than the default automatic-checkpoint threshold (1000 log frames).
  for (int i = 0; i < 1500; ++i) store.SetInt("key_" + std::to_string(i), i);
  ASSERT_TRUE(std::filesystem::exists(file + "-wal"));

  // The database file on its own, without its log, must not have the writes yet.
  const std::string before = dir.file("before/copy.db");
  // The copy gets a folder of its own because SQLite looks for a log beside the database, under
  // the same name plus "-wal".
  std::filesystem::create_directories(dir.path() / "before");
  std::filesystem::copy_file(file, before);
  {
    KeyValueStore copy;
    ASSERT_TRUE(copy.Open(before));
    // An automatic checkpoint after about 1000 frames would have put the first keys there.
    EXPECT_FALSE(copy.HasKey("key_0"));
    EXPECT_FALSE(copy.HasKey("key_1499"));
  }

  // The store stays open from here on, so the values in the second copy come from this call and
  // not from a checkpoint at close.
  store.Checkpoint();
  const std::string after = dir.file("after/copy.db");
  std::filesystem::create_directories(dir.path() / "after");
  std::filesystem::copy_file(file, after);
  KeyValueStore copy;
  ASSERT_TRUE(copy.Open(after));
  EXPECT_EQ(copy.GetInt("key_0", -1), 0);
  EXPECT_EQ(copy.GetInt("key_1499", -1), 1499);
}

// Scene loads checkpoint; one with nothing saved since the last (the first scene right after
// start) copies nothing and syncs nothing: the database file is not touched.
TEST_F(KeyValueStoreFileTest, ACheckpointWithNothingSavedSinceTheLastLeavesTheDatabaseFileAlone) {
  const std::string file = dir.file("settings.db");
  {
    KeyValueStore first;
    ASSERT_TRUE(first.Open(file));
    first.SetInt("effect_on", 1);
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  // Taken after opening, so anything the open itself writes is already in the baseline.
  const std::string opened = ReadBytes(file);
  store.Checkpoint();
  EXPECT_EQ(ReadBytes(file), opened) << "nothing saved since opening";

  store.SetInt("effect_on", 0);
  store.Checkpoint();
  const std::string saved = ReadBytes(file);
  EXPECT_NE(saved, opened) << "a save is copied into the database";
  store.Checkpoint();
  EXPECT_EQ(ReadBytes(file), saved) << "nothing saved since the last checkpoint";

  // The database file on its own has the save.
  std::filesystem::create_directories(dir.path() / "copy");
  std::filesystem::copy_file(file, dir.file("copy/settings.db"));
  KeyValueStore copy;
  ASSERT_TRUE(copy.Open(dir.file("copy/settings.db")));
  EXPECT_EQ(copy.GetInt("effect_on", -1), 0);
}

// A start that saves nothing (a one-frame run, a look at the menu) writes nothing to disk either:
// no checkpoint at close, no fresh log at the next start.
TEST_F(KeyValueStoreFileTest, ASessionThatSavesNothingLeavesTheFilesAsTheyWere) {
  const std::string file = dir.file("settings.db");
  {
    KeyValueStore first;
    ASSERT_TRUE(first.Open(file));
    first.SetInt("effect_on", 1);
  }
  {
    // A read-only session runs before the baseline is taken, so whatever the first open after a
    // saving session changes is not counted against the sessions compared below.
    KeyValueStore looking;
    ASSERT_TRUE(looking.Open(file));
    EXPECT_EQ(looking.GetInt("effect_on", -1), 1);
  }
  const std::string database = ReadBytes(file), log = ReadBytes(file + "-wal");
  // Two rounds, so that something left behind by one session and acted on at the next start would
  // also show. Checkpoint is called too, and must find nothing to do.
  for (int session = 0; session < 2; ++session) {
    KeyValueStore looking;
    ASSERT_TRUE(looking.Open(file));
    EXPECT_EQ(looking.GetInt("effect_on", -1), 1);
    looking.Checkpoint();
  }
  EXPECT_EQ(ReadBytes(file), database);
  EXPECT_EQ(ReadBytes(file + "-wal"), log);

  {
    KeyValueStore saving;
    ASSERT_TRUE(saving.Open(file));
    saving.SetInt("effect_on", 2);
  }
  std::filesystem::create_directories(dir.path() / "copy");
  std::filesystem::copy_file(file, dir.file("copy/settings.db"));
  KeyValueStore copy;
  ASSERT_TRUE(copy.Open(dir.file("copy/settings.db")));
  EXPECT_EQ(copy.GetInt("effect_on", -1), 2) << "a session that saves checkpoints at close as before";
}

TEST_F(KeyValueStoreFileTest, CorruptFileIsKeptAsideAndANewStoreSavesAgain) {
  const std::string file = dir.file("settings.db");
  std::string garbage;
  // The pattern starts 11, 48, 85 and wraps at 256, so i = 7 gives 270 & 255 = 14. It does not
  // begin with the text that opens an SQLite file, so it cannot be taken for a database.
  for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 37 + 11) & 0xff);
  WriteBytes(file, garbage);

  engine::Log::StartCapture();
  {
    KeyValueStore store;
    EXPECT_TRUE(store.Open(file));
    const std::string log = engine::Log::StopCapture();
    EXPECT_NE(log.find(file), std::string::npos) << log;
    EXPECT_NE(log.find("not a database"), std::string::npos) << log;
    EXPECT_EQ(store.path(), file);
    store.SetString("brevo_player_key", "{}");
  }
  EXPECT_EQ(ReadBytes(file + ".corrupt-1"), garbage) << "the unreadable file is kept for recovery";
  // The first store's block has ended, so this value is read from the replacement file.
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetString("brevo_player_key"), "{}") << "progress after the damage is saved";
}

TEST_F(KeyValueStoreFileTest, UncreatableFileFallsBackToMemory) {
  // A regular file takes the name the path below uses for a folder, so the folder cannot be
  // created.
  WriteBytes(dir.file("not_a_folder"), "x");
  KeyValueStore store;
  EXPECT_FALSE(store.Open(dir.file("not_a_folder") + "/settings.db"));
  store.SetInt("still", 1);
  EXPECT_EQ(store.GetInt("still"), 1);
}

// The first page, with the file header, stays intact here, so a check of the header alone would
// accept the file. Open must notice the damage further in, set the file aside and still succeed
// with a new store.
TEST_F(KeyValueStoreFileTest, DamagedPagesInARealDatabaseAreDetected) {
  const std::string file = dir.file("settings.db");
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < 200; ++i) store.SetString("key_" + std::to_string(i), std::string(300, 'v'));
    store.Close();  // the last connection folds the log into the file
  }
  std::string bytes = ReadBytes(file);
  // The values alone come to 200 * 300 = 60000 bytes, well over 3 * 4096 = 12288, so there are
  // pages past the first to damage.
  ASSERT_GT(bytes.size(), 3u * 4096);
  // Keep the header page, scribble over the table's pages.
  for (std::size_t i = 4096 + 8; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
  // The damage starts at byte 4104 and hits every seventh byte from there: 4104, 4111, 4118 and so
  // on.
  WriteBytes(file, bytes);

  engine::Log::StartCapture();
  KeyValueStore store;
  EXPECT_TRUE(store.Open(file));
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find(file), std::string::npos) << log;
  // The file set aside must equal the damaged bytes exactly, so it has to be kept before anything
  // is written to it.
  EXPECT_EQ(ReadBytes(file + ".corrupt-1"), bytes);
  store.SetInt("still", 1);
  EXPECT_EQ(store.GetInt("still"), 1);
}

TEST_F(KeyValueStoreFileTest, UnopenablePathIsLoggedAndTheStoreFallsBackToMemory) {
  // A regular file where a folder is needed.
  WriteBytes(dir.file("blocker"), "x");
  const std::string file = dir.file("blocker/settings.db");
  engine::Log::StartCapture();
  KeyValueStore store;
  EXPECT_FALSE(store.Open(file));
  // The log must name the path that failed, even though the store carries on in memory.
  EXPECT_TRUE(engine::Log::Captured(file));
  engine::Log::StopCapture();
  store.SetInt("k", 3);
  EXPECT_EQ(store.GetInt("k"), 3);
}

}  // namespace

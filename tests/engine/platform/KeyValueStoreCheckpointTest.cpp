// The checkpoint that scene loads start: the log still reaches the database file and is started
// afresh, and the syncs that costs are made off the calling thread. SQLite's file calls are watched
// through a VFS that passes every call on to the default one and notes which thread synced what.
#include "engine/platform/KeyValueStore.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using brevo::test::EngineTest;
using brevo::test::TempDir;
using engine::KeyValueStore;

// One sync SQLite asked for: of which file, from which thread.
struct Sync {
  std::string file;
  std::thread::id thread;
};

class WatchedFiles {
 public:
  // Installed as the default VFS while the object lives; connections opened meanwhile use it.
  WatchedFiles() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "brevo-watched";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &Open;
    current_ = this;
    EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
  }
  ~WatchedFiles() {
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
  }
  WatchedFiles(const WatchedFiles&) = delete;
  WatchedFiles& operator=(const WatchedFiles&) = delete;

  std::vector<Sync> syncs() {
    std::lock_guard lock(mutex_);
    return syncs_;
  }
  void Forget() {
    std::lock_guard lock(mutex_);
    syncs_.clear();
  }

 private:
  // The real file lives right after this header in the memory SQLite gives the VFS.
  struct File {
    sqlite3_file base;
    const sqlite3_io_methods* realMethods;
    char name[512];
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real(); }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = Of(f);
    file->base.pMethods = nullptr;
    const int rc = current_->real_->xOpen(current_->real_, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK || !file->real()->pMethods) return rc;
    file->realMethods = file->real()->pMethods;
    std::snprintf(file->name, sizeof file->name, "%s", name ? name : "");
    file->base.pMethods = &METHODS;
    return rc;
  }
  static int Close(sqlite3_file* f) {
    const int rc = Of(f)->realMethods->xClose(Real(f));
    f->pMethods = nullptr;
    return rc;
  }
  static int DoSync(sqlite3_file* f, int flags) {
    {
      std::lock_guard lock(current_->mutex_);
      current_->syncs_.push_back({Of(f)->name, std::this_thread::get_id()});
    }
    return Of(f)->realMethods->xSync(Real(f), flags);
  }
  static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return M(f)->xRead(Real(f), b, n, at); }
  static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) { return M(f)->xWrite(Real(f), b, n, at); }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return M(f)->xTruncate(Real(f), size); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(Real(f), size); }
  static int Lock(sqlite3_file* f, int level) { return M(f)->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return M(f)->xUnlock(Real(f), level); }
  static int CheckLock(sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(Real(f), out); }
  static int Control(sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(Real(f), op, arg); }
  static int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(Real(f)); }
  static int Characteristics(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(Real(f)); }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return M(f)->xShmMap(Real(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return M(f)->xShmLock(Real(f), offset, n, flags); }
  static void ShmBarrier(sqlite3_file* f) { M(f)->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return M(f)->xShmUnmap(Real(f), deleteFlag); }
  // No memory-mapped reads: they would go around the calls watched here for nothing.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }
  static const sqlite3_io_methods* M(sqlite3_file* f) { return Of(f)->realMethods; }

  static constexpr sqlite3_io_methods METHODS = {
      3,        &Close,    &Read,   &Write,   &Truncate,    &DoSync, &FileSize, &Lock,     &Unlock,
      &CheckLock, &Control, &SectorSize, &Characteristics, &ShmMap, &ShmLock, &ShmBarrier, &ShmUnmap, &Fetch,
      &Unfetch,
  };

  static inline WatchedFiles* current_ = nullptr;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  std::mutex mutex_;
  std::vector<Sync> syncs_;
};

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::uintmax_t SizeOf(const std::string& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

// What the database file holds on its own, without its log: read from a copy in a folder of its own.
KeyValueStore& CopyOfDatabase(const TempDir& dir, const std::string& file, const std::string& folder,
                              KeyValueStore& copy) {
  std::filesystem::create_directories(dir.path() / folder);
  const std::string target = dir.file(folder + "/copy.db");
  std::filesystem::copy_file(file, target);
  EXPECT_TRUE(copy.Open(target));
  return copy;
}

// The log a long session leaves (more than a megabyte: the size a reset log is cut back to).
constexpr int SAVES = 1500;
constexpr std::uintmax_t RESET_LOG_LIMIT = 1048576;

struct Way {
  const char* name;
  std::function<void(KeyValueStore&)> checkpoint;
  bool offTheCallingThread;
};

class KeyValueStoreCheckpointTest : public EngineTest, public ::testing::WithParamInterface<Way> {
 protected:
  TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(
    Ways, KeyValueStoreCheckpointTest,
    ::testing::Values(Way{"InPlace", [](KeyValueStore& s) { s.Checkpoint(); }, false},
                      Way{"OnAWorker",
                          [](KeyValueStore& s) {
                            s.StartCheckpoint();
                            s.WaitForCheckpoint();
                          },
                          true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(KeyValueStoreCheckpointTest, TheLogReachesTheDatabaseAndIsCutBack) {
  WatchedFiles watched;
  const std::string file = dir.file("settings.db");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  for (int i = 0; i < SAVES; ++i) store.SetInt("key_" + std::to_string(i), i);
  ASSERT_GT(SizeOf(file + "-wal"), RESET_LOG_LIMIT);

  watched.Forget();
  GetParam().checkpoint(store);
  const std::vector<Sync> syncs = watched.syncs();

  EXPECT_LE(SizeOf(file + "-wal"), RESET_LOG_LIMIT) << "the log is started afresh and cut back";
  bool databaseSynced = false, logSynced = false;
  for (const Sync& s : syncs) {
    databaseSynced = databaseSynced || EndsWith(s.file, "settings.db");
    logSynced = logSynced || EndsWith(s.file, "settings.db-wal");
    if (GetParam().offTheCallingThread) {
      EXPECT_NE(s.thread, std::this_thread::get_id()) << "the calling thread synced " << s.file;
    }
  }
  EXPECT_TRUE(databaseSynced) << "the copied pages are synced to the database file";
  EXPECT_TRUE(logSynced) << "the fresh log's header is synced";

  {
    KeyValueStore copy;
    CopyOfDatabase(dir, file, "after", copy);
    EXPECT_EQ(copy.GetInt("key_0", -1), 0);
    EXPECT_EQ(copy.GetInt("key_" + std::to_string(SAVES - 1), -1), SAVES - 1);
  }

  // The next save appends to the fresh log: it syncs nothing, wherever the checkpoint ran.
  watched.Forget();
  EXPECT_TRUE(store.SetInt("after_the_checkpoint", 1));
  EXPECT_TRUE(watched.syncs().empty()) << watched.syncs().front().file;
}

// Saves made while the worker copies go to the log and are kept; the next checkpoint folds them.
class KeyValueStoreWorkerCheckpointTest : public EngineTest {
 protected:
  TempDir dir;
};

TEST_F(KeyValueStoreWorkerCheckpointTest, SavesWhileTheWorkerCopiesAreKept) {
  const std::string file = dir.file("settings.db");
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < SAVES; ++i) store.SetInt("key_" + std::to_string(i), i);
    store.StartCheckpoint();
    for (int i = 0; i < SAVES; ++i) EXPECT_TRUE(store.SetInt("key_" + std::to_string(i), -i)) << i;
    EXPECT_TRUE(store.isSaving());
    store.StartCheckpoint();  // may come while the first still runs
    store.WaitForCheckpoint();
    store.StartCheckpoint();
    store.WaitForCheckpoint();
    KeyValueStore copy;
    CopyOfDatabase(dir, file, "copy", copy);
    for (int i : {1, SAVES / 2, SAVES - 1}) EXPECT_EQ(copy.GetInt("key_" + std::to_string(i), 0), -i) << i;
  }
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  for (int i : {1, SAVES / 2, SAVES - 1}) EXPECT_EQ(reopened.GetInt("key_" + std::to_string(i), 0), -i) << i;
}

}  // namespace

#pragma once
// The inside of KeyValueStore, shared by its two sources: KeyValueStoreFile.cpp opens, checks and
// reads the file (and decides what is damage); KeyValueStore.cpp writes, keeps what the file
// refuses and answers reads. Only those two include it.
#include "engine/platform/KeyValueStore.hpp"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <string>

namespace engine {

struct KeyValueStore::Impl {
  static constexpr int KIND_STRING = 1;
  static constexpr int KIND_INT = 2;
  // Another process holding the write lock (a second copy of the game) is waited for this long.
  static constexpr int BUSY_TIMEOUT_MS = 250;
  // A reset log is cut back to this size so a long session does not leave a large file behind.
  static constexpr const char* JOURNAL_SIZE_LIMIT = "PRAGMA journal_size_limit=1048576";
  // The size of a write-ahead log's header, before its first frame.
  static constexpr std::uintmax_t WAL_HEADER_BYTES = 32;

  static constexpr const char* SCHEMA =
      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value, kind INTEGER NOT NULL)";
  static constexpr const char* SQL_GET = "SELECT value, kind FROM kv WHERE key = ?1";
  static constexpr const char* SQL_PUT =
      "INSERT INTO kv(key, value, kind) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value, kind = excluded.kind";
  static constexpr const char* SQL_DELETE = "DELETE FROM kv WHERE key = ?1";
  static constexpr const char* SQL_DELETE_ALL = "DELETE FROM kv";

  enum class Opened { Ok, Damaged, Unusable };

  // What a checkpoint on the worker came to.
  struct Folded {
    bool complete = false;  // the whole log reached the database (and was started afresh)
    std::string error;      // why it failed ("" when it did not)
  };

  // One write that the file has not taken yet.
  struct Pending {
    bool erase = false;
    int kind = KIND_STRING;
    std::string text;
    int number = 0;
  };

  // Renames a database file and its log files to "<path>.corrupt-<n>"; returns the new name, or ""
  // when there was nothing to move or it could not be moved.
  static std::string MoveAside(const std::string& path);
  static void BindText(sqlite3_stmt* s, int index, const std::string& text);

  sqlite3* db = nullptr;
  std::string path;  // empty while the store is in memory
  std::string name;  // the file asked for, for the log, whatever came of it
  bool keepReadOnly = false;  // the file changed under a read-only store: it is not written this run
  State state = State::InMemory;
  std::string reason;
  std::size_t snapshot = 0;  // what a read-only file held when it was read
  // sqlite3_total_changes64 at the last checkpoint (or open): rows written since are what the next
  // checkpoint has to copy.
  sqlite3_int64 changesAtCheckpoint = 0;
  bool failing = false;      // the last write did not reach the file (logged once per streak)
  std::map<std::string, Pending> pending;
  bool pendingWipe = false;  // DeleteAll waits: the file's keys read as absent
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  // The worker's own connection to the file, opened by its first checkpoint; only the worker uses
  // it while `folding` runs, and it is closed before `db` so that `db` decides what closing does.
  sqlite3* checkpointer = nullptr;
  std::future<Folded> folding;
  sqlite3_int64 changesAtFolding = 0;  // sqlite3_total_changes64(db) when `folding` started

  ~Impl() { Shut(); }

  void Shut();

  // Waits for the worker's checkpoint and takes in what it came to.
  void EndFolding();
  // The flush of kept writes that comes before every checkpoint; false when the store cannot
  // checkpoint now (read-only, memory, writes still refused).
  bool ReadyToFold();
  // Runs on the worker: one checkpoint through `checkpointer`, then the write that starts the log
  // afresh, so its header sync is not left to the game's next save.
  static Folded Fold(sqlite3** checkpointer, const std::string& file);

  void Forget();

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  int Code() const { return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM; }

  bool Exec(const char* sql, std::string* why);

  // The first column of a one-row pragma as text ("" when there is none).
  bool QueryText(const char* sql, std::string* out, std::string* why);

  bool Prepare(const char* sql, sqlite3_stmt** out, std::string* why);

  bool PrepareReads(std::string* why) { return Prepare(SQL_GET, &get, why); }
  bool PrepareAll(std::string* why);

  void OpenMemory();

  // Fails the open with SQLite's last answer, telling damage from trouble.
  Opened Fail(std::string* why, const std::string& what);

  // A quick_check that does not answer "ok" is damage; one that cannot run says only what stopped it.
  Opened Check(std::string* why);

  Opened OpenFile(const std::string& file, std::string* why);

  // Read access to a file that cannot be written: the player's values still show. A file that
  // another program holds locked even against readers is read as it stands on disk (SQLite's
  // "immutable" open): the state of its last checkpoint, read without taking any lock.
  bool OpenFileForReading(const std::string& file, std::string* why);

  bool ReadFile(const std::string& name, int flags, std::string* why);

  // What the table holds, as one number: a read-only file is written again only while it matches.
  std::size_t Snapshot();

  // A write that starts the log afresh, taking the header fsync at a moment chosen by the caller.
  void PrimeLog();
  // The same on any connection; "" or why it failed.
  static std::string PrimeLog(sqlite3* connection);

  bool Writes() const { return (state == State::Writable || state == State::InMemory) && put; }

  // Runs one write statement; its bindings are the caller's.
  bool Step(sqlite3_stmt* s, std::string* why);

  bool Apply(const std::string& key, const Pending& p, std::string* why);

  // Everything kept, in one transaction: all of it reaches the file or none of it.
  bool FlushPending(std::string* why);

  void Recovered(std::size_t count);

  // The write is kept; the first failure of a streak is logged with what stopped it.
  bool Kept(const std::string& key, const std::string& why);

  bool Write(const std::string& key, Pending p);

  bool Wipe();

  // A read of one key: what waits in memory wins over the file.
  const Pending* Waiting(const std::string& key, bool* wiped) const;

  // The store opened read-only is taken back for writing when the file allows it and still holds
  // what this run read (another copy of the game may have saved meanwhile). The reading connection
  // goes first: SQLite shares one shared-memory file per process, opened the way the first
  // connection could.
  void TryWritable();
};

}  // namespace engine

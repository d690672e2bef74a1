#include "engine/platform/KeyValueStore.hpp"

#include "engine/core/Log.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

// Durability and frame time.
//
// The store runs SQLite in WAL mode with synchronous=NORMAL. A commit appends its pages to the
// write-ahead log with write(2) before sqlite3_step() returns; from then on the bytes are in the
// kernel's page cache, which outlives the process. SQLite's own documentation of the synchronous
// pragma states that transactions are durable across application crashes whatever the synchronous
// setting; what NORMAL gives up, compared with FULL, is the fsync per commit, so a power loss or an
// OS crash may roll back the last commits (the file stays consistent). Our contract is a killed
// process, not a dead battery, so NORMAL is the right trade: no fsync on the write path.
//
// Automatic checkpoints are off (wal_autocheckpoint=0): an automatic checkpoint runs inside the
// commit that crosses the threshold and fsyncs the database file, which is exactly the stall a
// frame must not see. Checkpoint() runs one at a safe point instead. The first write into a fresh
// or just-reset log also fsyncs the log header, so Open() and Checkpoint() make that write
// themselves (a bump of the header's user_version) rather than leaving it to the game's next save.
// A checkpoint with nothing committed since the last one (only that bump) is skipped: it would copy
// nothing the next one does not, and cost three fsyncs, one of them when the first scene loads. In
// the same way a store closed with nothing committed since the last checkpoint leaves its log as
// it is instead of copying it in and deleting it (two fsyncs), and the next Open, finding a log
// with frames in it, needs no priming: its first write appends without a header fsync.

namespace engine {
namespace {

// Renames a database file and its log files to "<path>.corrupt-<n>"; returns the new name, or ""
// when there was nothing to move or it could not be moved.
std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return "";
  for (int n = 1; n < 1000; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    if (fs::exists(target, ec)) continue;
    fs::rename(path, target, ec);
    if (ec) return "";
    for (const char* suffix : {"-wal", "-shm"}) {
      if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
  }
  return "";
}


constexpr int KIND_STRING = 1;
constexpr int KIND_INT = 2;
// Another process holding the write lock (a second copy of the game) is waited for this long.
constexpr int BUSY_TIMEOUT_MS = 250;
// A reset log is cut back to this size so a long session does not leave a large file behind.
// The size of a write-ahead log's header, before its first frame.
constexpr std::uintmax_t WAL_HEADER_BYTES = 32;
constexpr const char* JOURNAL_SIZE_LIMIT = "PRAGMA journal_size_limit=1048576";

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value, kind INTEGER NOT NULL)";
constexpr const char* SQL_GET = "SELECT value, kind FROM kv WHERE key = ?1";
constexpr const char* SQL_PUT =
    "INSERT INTO kv(key, value, kind) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, kind = excluded.kind";
constexpr const char* SQL_DELETE = "DELETE FROM kv WHERE key = ?1";
constexpr const char* SQL_DELETE_ALL = "DELETE FROM kv";

// Resets a cached statement when the call that used it returns, whatever path it takes.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : stmt_(s) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
  // SQLITE_STATIC: the string outlives the statement's use, which ends in this call.
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

struct KeyValueStore::Impl {
  sqlite3* db = nullptr;
  std::string path;  // empty while the store is in memory
  // sqlite3_total_changes64 at the last checkpoint (or open): rows written since are what the next
  // checkpoint has to copy.
  sqlite3_int64 changesAtCheckpoint = 0;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;

  ~Impl() { Shut(); }

  void Shut() {
    if (db && !path.empty() && sqlite3_total_changes64(db) == changesAtCheckpoint) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    for (sqlite3_stmt** s : {&get, &put, &del, &delAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
    path.clear();
  }

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool Exec(const char* sql, std::string* why) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    *why = msg ? msg : Error();
    sqlite3_free(msg);
    return false;
  }

  // The first column of a one-row pragma as text ("" when there is none).
  bool QueryText(const char* sql, std::string* out, std::string* why) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
      *why = Error();
      return false;
    }
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(s, 0);
      *out = text ? reinterpret_cast<const char*>(text) : "";
    } else if (rc != SQLITE_DONE) {
      *why = Error();
      sqlite3_finalize(s);
      return false;
    }
    sqlite3_finalize(s);
    return true;
  }

  bool Prepare(const char* sql, sqlite3_stmt** out, std::string* why) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
    *why = Error();
    return false;
  }

  bool PrepareAll(std::string* why) {
    return Exec(SCHEMA, why) && Prepare(SQL_GET, &get, why) && Prepare(SQL_PUT, &put, why) &&
           Prepare(SQL_DELETE, &del, why) && Prepare(SQL_DELETE_ALL, &delAll, why);
  }

  void OpenMemory() {
    Shut();
    std::string why;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        !PrepareAll(&why)) {
      // Only an allocation failure gets here; every call then answers its fallback.
      Log::Error("key-value store: cannot create the in-memory store: {}", why.empty() ? Error() : why);
      Shut();
    }
  }

  bool OpenFile(const std::string& file, std::string* why) {
    Shut();
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(parent, ec);
      if (ec) {
        *why = "cannot create the folder " + parent.string() + ": " + ec.message();
        return false;
      }
    }
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      *why = Error();
      return false;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // The first statement reads the file header: a file that is not a database fails here.
    std::string mode;
    if (!QueryText("PRAGMA journal_mode=WAL", &mode, why)) return false;
    if (mode != "wal") Log::Warn("key-value store {}: journal mode is {} instead of wal", file, mode);
    std::string check;
    if (!Exec("PRAGMA synchronous=NORMAL", why) || !Exec("PRAGMA wal_autocheckpoint=0", why) ||
        !Exec(JOURNAL_SIZE_LIMIT, why) || !QueryText("PRAGMA quick_check(1)", &check, why)) {
      return false;
    }
    if (check != "ok") {
      std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
      *why = "integrity check failed: " + check;
      return false;
    }
    if (!PrepareAll(why)) return false;
    path = file;
    changesAtCheckpoint = sqlite3_total_changes64(db);
    return true;
  }

  // A write that starts the log afresh, taking the header fsync at a moment chosen by the caller.
  void PrimeLog() {
    std::string version;
    std::string why;
    if (!QueryText("PRAGMA user_version", &version, &why)) return;
    const long next = (std::strtol(version.c_str(), nullptr, 10) + 1) % INT_MAX;
    const std::string sql = "PRAGMA user_version=" + std::to_string(next);
    if (!Exec(sql.c_str(), &why)) Log::Warn("key-value store {}: {}", path, why);
  }

  bool Step(sqlite3_stmt* s, const char* what, const std::string& key) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Log::Error("key-value store {} failed for key {}: {}", what, key, Error());
    return false;
  }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) { impl_->OpenMemory(); }

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::string& path) {
  std::string why;
  // A log with frames beyond its header is not started afresh by the next write.
  std::error_code ec;
  const auto logSize = std::filesystem::file_size(path + "-wal", ec);
  const bool logHasFrames = !ec && logSize > WAL_HEADER_BYTES;
  if (impl_->OpenFile(path, &why)) {
    if (!logHasFrames) impl_->PrimeLog();
    return true;
  }
  // A damaged file is kept aside for recovery and a new store takes its place, so the player's
  // progress from now on is saved again instead of being lost at every exit.
  const std::string aside = MoveAside(path);
  if (!aside.empty()) {
    Log::Error("key-value store {} cannot be used ({}); it was kept as {} and a new store was started", path, why,
               aside);
    std::string again;
    if (impl_->OpenFile(path, &again)) {
      impl_->PrimeLog();
      return true;
    }
    why = again;
  }
  Log::Error("key-value store {} cannot be used ({}); settings are kept in memory for this run", path, why);
  impl_->OpenMemory();
  return false;
}

void KeyValueStore::Close() {
  if (impl_->path.empty()) return;
  impl_->OpenMemory();
}

const std::string& KeyValueStore::path() const { return impl_->path; }

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
  sqlite3_stmt* s = impl_->get;
  if (!s) return fallback;
  StatementUse use(s);
  BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 1) != KIND_STRING) return fallback;
  const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 0));
  const int size = sqlite3_column_bytes(s, 0);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  sqlite3_stmt* s = impl_->put;
  if (!s) return;
  StatementUse use(s);
  BindText(s, 1, key);
  BindText(s, 2, value);
  sqlite3_bind_int(s, 3, KIND_STRING);
  impl_->Step(s, "write", key);
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
  sqlite3_stmt* s = impl_->get;
  if (!s) return fallback;
  StatementUse use(s);
  BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 1) != KIND_INT) return fallback;
  const sqlite3_int64 v = sqlite3_column_int64(s, 0);
  return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  sqlite3_stmt* s = impl_->put;
  if (!s) return;
  StatementUse use(s);
  BindText(s, 1, key);
  sqlite3_bind_int(s, 2, value);
  sqlite3_bind_int(s, 3, KIND_INT);
  impl_->Step(s, "write", key);
}

bool KeyValueStore::HasKey(const std::string& key) const {
  sqlite3_stmt* s = impl_->get;
  if (!s) return false;
  StatementUse use(s);
  BindText(s, 1, key);
  return sqlite3_step(s) == SQLITE_ROW;
}

void KeyValueStore::DeleteKey(const std::string& key) {
  sqlite3_stmt* s = impl_->del;
  if (!s) return;
  StatementUse use(s);
  BindText(s, 1, key);
  impl_->Step(s, "delete", key);
}

void KeyValueStore::DeleteAll() {
  sqlite3_stmt* s = impl_->delAll;
  if (!s) return;
  StatementUse use(s);
  impl_->Step(s, "delete", "(every key)");
}

void KeyValueStore::Checkpoint() {
  if (impl_->path.empty() || sqlite3_total_changes64(impl_->db) == impl_->changesAtCheckpoint) return;
  int logFrames = 0;
  int done = 0;
  const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done);
  if (rc != SQLITE_OK) {
    Log::Warn("key-value store {}: checkpoint failed: {}", impl_->path, impl_->Error());
    return;
  }
  // Only a fully copied log is reset by the next write; make that write now.
  if (logFrames > 0 && done == logFrames) {
    impl_->PrimeLog();
    impl_->changesAtCheckpoint = sqlite3_total_changes64(impl_->db);
  }
}

}  // namespace engine

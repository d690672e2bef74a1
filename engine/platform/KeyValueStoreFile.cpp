// Opening, checking and reading the store's file, and what counts as damage.
#include "engine/platform/KeyValueStoreImpl.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace engine {
namespace {

// "file:" and the path with every byte outside the plain set escaped, as SQLite's URIs want.
std::string FileUri(const std::string& path) {
  static constexpr const char* HEX = "0123456789ABCDEF";
  std::string uri = "file:";
  // Escaping '?' and '%' keeps a file name from being read as URI syntax: "a b?.db" gives
  // "file:a%20b%3F.db".
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(HEX[c >> 4]);
      uri.push_back(HEX[c & 15]);
    }
  }
  return uri;
}

bool IsDamage(int rc) {
  // Extended result codes carry the primary code in their low byte: 267 & 0xff is 11,
  // SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

// Returns the new name, or "" when the file was not moved. Open() calls Shut() first, so the store
// holds no connection to the file during the rename.
std::string KeyValueStore::Impl::MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return "";
  for (int n = 1; n < 1000; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    if (fs::exists(target, ec)) continue;
    fs::rename(path, target, ec);
    if (ec) return "";
    // SQLite finds the log by the database's name, and it may hold commits the main file lacks. It
    // moves along, or the new store would start beside the old one's log.
    for (const char* suffix : {"-wal", "-shm"}) {
      if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
  }
  return "";
}

void KeyValueStore::Impl::Shut() {
  // The worker uses checkpointer, so it has to end before that connection is closed.
  EndFolding();
  if (checkpointer) {
    // Never the last connection to the file: `db` closes after it and decides what closing does.
    sqlite3_db_config(checkpointer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(checkpointer);
    checkpointer = nullptr;
  }
  // An equal count means no row changed since the last checkpoint. path is empty for the in-memory
  // store and after an OpenFile that failed, and those close in SQLite's default way.
  if (db && !path.empty() && sqlite3_total_changes64(db) == changesAtCheckpoint) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  // sqlite3_close refuses a connection that still has statements, so they go first; finalizing a
  // null one does nothing.
  for (sqlite3_stmt** s : {&get, &put, &del, &delAll}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db) sqlite3_close(db);
  db = nullptr;
  path.clear();
}

bool KeyValueStore::Impl::Exec(const char* sql, std::string* why) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  *why = msg ? msg : Error();
  sqlite3_free(msg);
  return false;
}

bool KeyValueStore::Impl::QueryText(const char* sql, std::string* out, std::string* why) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    *why = Error();
    return false;
  }
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    // The text belongs to the statement and ends with sqlite3_finalize, so it is copied here. A
    // query without rows returns true and leaves *out as it was.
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

bool KeyValueStore::Impl::Prepare(const char* sql, sqlite3_stmt** out, std::string* why) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
  *why = Error();
  return false;
}

bool KeyValueStore::Impl::PrepareAll(std::string* why) {
  // The schema comes first because a statement on a missing table cannot be prepared. The chain
  // stops at the first failure with its reason in *why; Shut() finalizes what was already
  // prepared.
  return Exec(SCHEMA, why) && PrepareReads(why) && Prepare(SQL_PUT, &put, why) && Prepare(SQL_DELETE, &del, why) &&
         Prepare(SQL_DELETE_ALL, &delAll, why);
}

void KeyValueStore::Impl::OpenMemory() {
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

KeyValueStore::Impl::Opened KeyValueStore::Impl::Fail(std::string* why, const std::string& what) {
  // The verdict rests on the connection's error at this moment, so nothing else may run on db
  // between the failure and this call.
  const int rc = Code();
  *why = what;
  return IsDamage(rc) ? Opened::Damaged : Opened::Unusable;
}

KeyValueStore::Impl::Opened KeyValueStore::Impl::Check(std::string* why) {
  std::string check;
  // A check that cannot run is judged by its error code, so a lock is not taken for damage; a
  // check that runs and reports anything but "ok" is damage.
  if (!QueryText("PRAGMA quick_check(1)", &check, why)) return Fail(why, *why);
  if (check == "ok") return Opened::Ok;
  std::replace(check.begin(), check.end(), '\n', ' ');  // one log line
  *why = "integrity check failed: " + check;
  return Opened::Damaged;
}

KeyValueStore::Impl::Opened KeyValueStore::Impl::OpenFile(const std::string& file, std::string* why) {
  // This clears path, so file must not refer to that member; TryWritable() passes a copy. path is
  // set again only on success.
  Shut();
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
    *why = "it is not a regular file";
    return Opened::Unusable;
  }
  const fs::path parent = fs::path(file).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
      *why = "cannot create the folder " + parent.string() + ": " + ec.message();
      return Opened::Unusable;
    }
  }
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    return Fail(why, Error());
  }
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  // The first statement reads the file header: a file that is not a database fails here.
  std::string mode;
  if (!QueryText("PRAGMA journal_mode=WAL", &mode, why)) return Fail(why, *why);
  if (mode != "wal") Log::Warn("key-value store {}: journal mode is {} instead of wal", file, mode);
  if (!Exec("PRAGMA synchronous=NORMAL", why) || !Exec("PRAGMA wal_autocheckpoint=0", why) ||
      !Exec(JOURNAL_SIZE_LIMIT, why)) {
    return Fail(why, *why);
  }
  // Checked before PrepareAll, so the schema is not written into a damaged file.
  if (const Opened checked = Check(why); checked != Opened::Ok) return checked;
  // SQLite opens a write-protected file for reading without a word; the first write would fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    *why = "the file is write-protected";
    return Opened::Unusable;
  }
  if (!PrepareAll(why)) return Fail(why, *why);
  path = file;
  // The baseline for ReadyToFold() and Shut(): while the count stays equal there is nothing new to
  // copy.
  changesAtCheckpoint = sqlite3_total_changes64(db);
  return Opened::Ok;
}

bool KeyValueStore::Impl::OpenFileForReading(const std::string& file, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    *why = "there is no file to read";
    return false;
  }
  if (ReadFile(file, SQLITE_OPEN_READONLY, why)) return true;
  // Read before Shut() closes the connection that holds it.
  const int primary = Code() & 0xff;
  Shut();
  // Damage is not read around. A lock, or trouble with the files beside it (a full disk, a
  // write-protected folder), is.
  if (IsDamage(primary)) return false;
  // With immutable=1 SQLite takes no locks and does not read the log, so commits still only in the
  // log are not seen.
  return ReadFile(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
}

bool KeyValueStore::Impl::ReadFile(const std::string& name, int flags, std::string* why) {
  // A failure below leaves db open so that the caller can still ask for its error code; the next
  // Shut() closes it. Setting path and state is the caller's part.
  Shut();
  if (sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    *why = Error();
    return false;
  }
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  std::string tables;
  if (Check(why) != Opened::Ok ||
      !QueryText("SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", &tables, why)) {
    return false;
  }
  // A file without the table (made but never written) reads as empty.
  if (tables == "1" && !PrepareReads(why)) return false;
  return true;
}

std::size_t KeyValueStore::Impl::Snapshot() {
  sqlite3_stmt* s = nullptr;
  std::string all;  // a file without the table reads as an empty one
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv ORDER BY key", -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    // The same hash as for an empty table, so a file that had no table when it was read still
    // matches once OpenFile has added one.
    return std::hash<std::string>{}(all);
  }
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int c = 0; c < 3; ++c) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, c));
      all.append(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
      // The separator keeps neighbouring fields apart: kind 1 with value 23 and kind 12 with value
      // 3 would otherwise both add "123".
      all.push_back('\0');
    }
  }
  sqlite3_finalize(s);
  return std::hash<std::string>{}(all);
}

std::string KeyValueStore::Impl::PrimeLog(sqlite3* connection) {
  sqlite3_stmt* s = nullptr;
  long version = 0;
  // A file that cannot even be read now is left to the next checkpoint, as its write would fail.
  if (sqlite3_prepare_v2(connection, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK) return "";
  const bool read = sqlite3_step(s) == SQLITE_ROW;
  if (read) version = static_cast<long>(sqlite3_column_int64(s, 0));
  sqlite3_finalize(s);
  if (!read) return "";
  const std::string sql = "PRAGMA user_version=" + std::to_string((version + 1) % INT_MAX);
  char* msg = nullptr;
  if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return "";
  std::string why = msg ? msg : sqlite3_errmsg(connection);
  sqlite3_free(msg);
  return why;
}

void KeyValueStore::Impl::PrimeLog() {
  if (!db) return;
  // Only a warning, since no stored value depends on this write; the next commit is then the log's
  // first.
  if (const std::string why = PrimeLog(db); !why.empty()) Log::Warn("key-value store {}: {}", path, why);
}

void KeyValueStore::Impl::TryWritable() {
  // A copy, because Shut() clears path. The kept writes are not touched by Shut() and survive the
  // reopening.
  const std::string file = path;
  std::string why;
  Shut();
  const Opened opened = OpenFile(file, &why);
  // Being writable is not enough: the rows must still hash as they did when first read, or the
  // kept writes could replace values another program stored since.
  if (opened == Opened::Ok && Snapshot() == snapshot) {
    state = State::Writable;
    Log::Info("key-value store {} can be written again", file);
    PrimeLog();
    std::string flushWhy;
    const std::size_t count = pending.size() + (pendingWipe ? 1 : 0);
    // A failed flush leaves pending as it was and the state Writable, so the next write or
    // checkpoint tries again.
    if (count == 0 || FlushPending(&flushWhy)) {
      Recovered(count);
    } else {
      Kept("(kept writes)", flushWhy);
    }
    return;
  }
  if (opened == Opened::Ok) {
    Log::Warn("key-value store {} changed since it was read; it stays read-only for this run", file);
    // ReadyToFold() stops trying once this is set; Forget() clears it at the next Open() or
    // Close().
    keepReadOnly = true;
  }
  // snapshot is not taken anew, so a later attempt still compares with what Open() read. The state
  // is still ReadOnly, and only path needs restoring.
  if (OpenFileForReading(file, &why)) {
    path = file;
    return;
  }
  Log::Error("key-value store {} cannot be read any more ({}); settings are kept in memory for this run", file, why);
  reason = why;
  // The file's values are gone from view now, but reads consult pending first, so this run's kept
  // writes still answer.
  OpenMemory();
  state = State::MemoryOnly;
}

}  // namespace engine

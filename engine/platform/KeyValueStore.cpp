#include "engine/platform/KeyValueStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"
#include "engine/platform/Browser.hpp"
#include "engine/platform/KeyValueStoreImpl.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>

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
// frame must not see. Checkpoint() runs one at a safe point instead, and StartCheckpoint() hands it
// to a worker with a second connection to the file: a PASSIVE checkpoint neither waits for the
// store's own connection nor stops it writing, so saves made meanwhile go to the log as always and
// keep their durability, and the syncs of the copy are the worker's. The first write into a fresh
// or just-reset log also fsyncs the log header, so Open() and Checkpoint() make that write
// themselves (a bump of the header's user_version) rather than leaving it to the game's next save.
// A checkpoint with nothing committed since the last one (only that bump) is skipped: it would copy
// nothing the next one does not, and cost three fsyncs, one of them when the first scene loads. In
// the same way a store closed with nothing committed since the last checkpoint leaves its log as
// it is instead of copying it in and deleting it (two fsyncs), and the next Open, finding a log
// with frames in it, needs no priming: its first write appends without a header fsync.
//
// Damage and trouble. Moving a file aside starts the player's profile afresh, so only SQLite's own
// verdict of damage does it: SQLITE_CORRUPT, SQLITE_NOTADB or a failed quick_check. Anything else
// (SQLITE_BUSY from another program's lock, SQLITE_FULL, SQLITE_READONLY, SQLITE_CANTOPEN, I/O
// errors) says nothing about the bytes, so the file is left alone and read-only access is tried.
// Writes the file refuses wait in `pending`, which reads consult first; they go in as one
// transaction with the next write or checkpoint that reaches a writable file.

namespace engine {
namespace {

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

// In a web page a write reaches the browser's storage only when the store's folder is copied there.
bool PersistedIf(bool written) {
  if (written) Browser::PersistFiles();
  return written;
}

}  // namespace

void KeyValueStore::Impl::BindText(sqlite3_stmt* s, int index, const std::string& text) {
  // SQLITE_STATIC: the string outlives the statement's use, which ends in this call.
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void KeyValueStore::Impl::Forget() {
  name.clear();
  keepReadOnly = false;
  pending.clear();
  pendingWipe = false;
  failing = false;
  reason.clear();
  snapshot = 0;
}

bool KeyValueStore::Impl::Step(sqlite3_stmt* s, std::string* why) {
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  *why = Error();
  return false;
}

bool KeyValueStore::Impl::Apply(const std::string& key, const Pending& p, std::string* why) {
  sqlite3_stmt* s = p.erase ? del : put;
  BindText(s, 1, key);
  if (!p.erase) {
    if (p.kind == KIND_STRING) {
      BindText(s, 2, p.text);
    } else {
      sqlite3_bind_int(s, 2, p.number);
    }
    sqlite3_bind_int(s, 3, p.kind);
  }
  return Step(s, why);
}

bool KeyValueStore::Impl::FlushPending(std::string* why) {
  if (!Exec("BEGIN IMMEDIATE", why)) return false;
  bool ok = !pendingWipe || Step(delAll, why);
  for (auto it = pending.begin(); ok && it != pending.end(); ++it) ok = Apply(it->first, it->second, why);
  if (ok && Exec("COMMIT", why)) {
    pending.clear();
    pendingWipe = false;
    return true;
  }
  if (!sqlite3_get_autocommit(db)) {
    std::string ignored;
    Exec("ROLLBACK", &ignored);
  }
  return false;
}

void KeyValueStore::Impl::Recovered(std::size_t count) {
  if (!failing) return;
  failing = false;
  reason.clear();
  Log::Info("key-value store {}: the {} kept writes are stored", name, count);
}

bool KeyValueStore::Impl::Kept(const std::string& key, const std::string& why) {
  if (!failing) {
    failing = true;
    if (state == State::Writable) reason = why;
    Log::Error("key-value store {} cannot store {} ({}); it is kept in memory and tried again with the next "
               "write or checkpoint",
               name, key, state == State::Writable ? why : reason);
  }
  return false;
}

bool KeyValueStore::Impl::Write(const std::string& key, Pending p) {
  if (Writes() && pending.empty() && !pendingWipe) {
    std::string why;
    if (Apply(key, p, &why)) return true;
    pending[key] = std::move(p);
    return Kept(key, why);
  }
  pending[key] = std::move(p);
  if (!Writes()) return Kept(key, reason);
  std::string why;
  const std::size_t count = pending.size();
  if (!FlushPending(&why)) return Kept(key, why);
  Recovered(count);
  return true;
}

bool KeyValueStore::Impl::Wipe() {
  pending.clear();
  pendingWipe = true;
  if (!Writes()) return Kept("(every key)", reason);
  std::string why;
  if (!FlushPending(&why)) return Kept("(every key)", why);
  Recovered(1);
  return true;
}

const KeyValueStore::Impl::Pending* KeyValueStore::Impl::Waiting(const std::string& key, bool* wiped) const {
  auto it = pending.find(key);
  *wiped = pendingWipe;
  return it == pending.end() ? nullptr : &it->second;
}

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) { impl_->OpenMemory(); }

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::string& path) {
  Impl& s = *impl_;
  s.EndFolding();
  s.Forget();
  s.name = path;
  std::string why;
  Impl::Opened opened = s.OpenFile(path, &why);
  if (opened == Impl::Opened::Damaged) {
    // A damaged file is kept aside for recovery and a new store takes its place, so the player's
    // progress from now on is saved again instead of being lost at every exit.
    s.Shut();
    const std::string aside = Impl::MoveAside(path);
    if (!aside.empty()) {
      Log::Error("key-value store {} is damaged ({}); it was kept as {} and a new store was started", path, why,
                 aside);
      opened = s.OpenFile(path, &why);
    }
  }
  if (opened == Impl::Opened::Ok) {
    s.state = State::Writable;
    // A log with frames beyond its header is not started afresh by the next write.
    std::error_code ec;
    const auto logSize = std::filesystem::file_size(path + "-wal", ec);
    if (ec || logSize <= Impl::WAL_HEADER_BYTES) s.PrimeLog();
    return true;
  }
  s.reason = why;
  if (opened == Impl::Opened::Unusable && s.OpenFileForReading(path, &why)) {
    s.path = path;
    s.state = State::ReadOnly;
    s.snapshot = s.Snapshot();
    Log::Error("key-value store {} cannot be written ({}); it was left as it is and is only read, changes are "
               "kept in memory for now",
               path, s.reason);
    return false;
  }
  Log::Error("key-value store {} cannot be used ({}); it was left as it is and settings are kept in memory for this "
             "run",
             path, s.reason);
  s.OpenMemory();
  s.state = State::MemoryOnly;
  return false;
}

void KeyValueStore::Close() {
  Impl& s = *impl_;
  s.EndFolding();
  if (s.state == State::InMemory) return;
  if (s.state == State::Writable && (!s.pending.empty() || s.pendingWipe)) {
    std::string why;
    if (!s.FlushPending(&why)) Log::Error("key-value store {}: {} kept writes are lost: {}", s.path, s.pending.size(), why);
  } else if (!s.pending.empty() || s.pendingWipe) {
    Log::Error("key-value store {}: {} kept writes are lost: {}", s.path, s.pending.size(), s.reason);
  }
  s.Forget();
  s.OpenMemory();
  s.state = State::InMemory;
}

const std::string& KeyValueStore::path() const { return impl_->path; }
KeyValueStore::State KeyValueStore::state() const { return impl_->state; }
const std::string& KeyValueStore::stateReason() const { return impl_->reason; }
std::size_t KeyValueStore::pendingWrites() const { return impl_->pending.size() + (impl_->pendingWipe ? 1 : 0); }
bool KeyValueStore::isSaving() const {
  return (impl_->state == State::Writable || impl_->state == State::InMemory) && pendingWrites() == 0;
}

const char* KeyValueStore::StateName(State state) {
  switch (state) {
    case State::InMemory:
      return "in memory";
    case State::Writable:
      return "writable";
    case State::ReadOnly:
      return "read-only";
    case State::MemoryOnly:
      return "memory only";
  }
  return "?";
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
  bool wiped = false;
  if (const Impl::Pending* p = impl_->Waiting(key, &wiped)) return !p->erase && p->kind == Impl::KIND_STRING ? p->text : fallback;
  sqlite3_stmt* s = impl_->get;
  if (wiped || !s) return fallback;
  StatementUse use(s);
  Impl::BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 1) != Impl::KIND_STRING) return fallback;
  const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 0));
  const int size = sqlite3_column_bytes(s, 0);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
  Impl::Pending p;
  p.text = value;
  return PersistedIf(impl_->Write(key, std::move(p)));
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
  bool wiped = false;
  if (const Impl::Pending* p = impl_->Waiting(key, &wiped)) return !p->erase && p->kind == Impl::KIND_INT ? p->number : fallback;
  sqlite3_stmt* s = impl_->get;
  if (wiped || !s) return fallback;
  StatementUse use(s);
  Impl::BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int(s, 1) != Impl::KIND_INT) return fallback;
  const sqlite3_int64 v = sqlite3_column_int64(s, 0);
  return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
  Impl::Pending p;
  p.kind = Impl::KIND_INT;
  p.number = value;
  return PersistedIf(impl_->Write(key, std::move(p)));
}

bool KeyValueStore::HasKey(const std::string& key) const {
  bool wiped = false;
  if (const Impl::Pending* p = impl_->Waiting(key, &wiped)) return !p->erase;
  sqlite3_stmt* s = impl_->get;
  if (wiped || !s) return false;
  StatementUse use(s);
  Impl::BindText(s, 1, key);
  return sqlite3_step(s) == SQLITE_ROW;
}

bool KeyValueStore::DeleteKey(const std::string& key) {
  Impl::Pending p;
  p.erase = true;
  return PersistedIf(impl_->Write(key, std::move(p)));
}

bool KeyValueStore::DeleteAll() { return PersistedIf(impl_->Wipe()); }

bool KeyValueStore::Impl::ReadyToFold() {
  if (state == State::ReadOnly) {
    if (!keepReadOnly) TryWritable();
    return false;
  }
  if (state != State::Writable) return false;
  if (!pending.empty() || pendingWipe) {
    std::string why;
    const std::size_t count = pending.size() + (pendingWipe ? 1 : 0);
    if (!FlushPending(&why)) {
      Log::Warn("key-value store {}: the {} kept writes still cannot be stored: {}", path, count, why);
      return false;
    }
    Recovered(count);
    PersistedIf(true);
  }
  return sqlite3_total_changes64(db) != changesAtCheckpoint;
}

KeyValueStore::Impl::Folded KeyValueStore::Impl::Fold(sqlite3** checkpointer, const std::string& file) {
  Folded folded;
  sqlite3*& c = *checkpointer;
  if (!c) {
    // The store's own connection made the file, so this one never creates it. It syncs the way the
    // store's does (the copy and a fresh log's header, no commit) and cuts a reset log back the same.
    const int opened = sqlite3_open_v2(file.c_str(), &c, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    char* msg = nullptr;
    if (opened == SQLITE_OK) {
      sqlite3_busy_timeout(c, BUSY_TIMEOUT_MS);
      sqlite3_exec(c, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr,
                   nullptr, &msg);
      if (!msg) sqlite3_exec(c, JOURNAL_SIZE_LIMIT, nullptr, nullptr, &msg);
    }
    if (opened != SQLITE_OK || msg) {
      folded.error = msg ? msg : (c ? sqlite3_errmsg(c) : "out of memory");
      sqlite3_free(msg);
      sqlite3_close(c);
      c = nullptr;
      return folded;
    }
  }
  int logFrames = 0;
  int done = 0;
  if (sqlite3_wal_checkpoint_v2(c, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done) != SQLITE_OK) {
    folded.error = sqlite3_errmsg(c);
    return folded;
  }
  // Only a fully copied log is reset by the next write; make that write now.
  if (logFrames > 0 && done == logFrames) {
    folded.complete = true;
    folded.error = PrimeLog(c);
  }
  return folded;
}

void KeyValueStore::Impl::EndFolding() {
  if (!folding.valid()) return;
  const Folded folded = folding.get();
  if (!folded.error.empty()) Log::Warn("key-value store {}: checkpoint failed: {}", name, folded.error);
  if (folded.complete) changesAtCheckpoint = std::max(changesAtCheckpoint, changesAtFolding);
}

void KeyValueStore::Checkpoint() {
  Impl& s = *impl_;
  s.EndFolding();
  if (!s.ReadyToFold()) return;
  int logFrames = 0;
  int done = 0;
  const int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &done);
  if (rc != SQLITE_OK) {
    Log::Warn("key-value store {}: checkpoint failed: {}", s.path, s.Error());
    return;
  }
  // Only a fully copied log is reset by the next write; make that write now.
  if (logFrames > 0 && done == logFrames) {
    s.PrimeLog();
    s.changesAtCheckpoint = sqlite3_total_changes64(s.db);
  }
  PersistedIf(true);
}

void KeyValueStore::StartCheckpoint() {
  Impl& s = *impl_;
  // The worker's connection is used from a thread other than the one that made the store's, which
  // a library built without thread support does not allow.
  if (!WORKER_THREADS || sqlite3_threadsafe() == 0) {
    Checkpoint();
    return;
  }
  if (s.folding.valid()) {
    if (s.folding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    s.EndFolding();
  }
  if (!s.ReadyToFold()) return;
  s.changesAtFolding = sqlite3_total_changes64(s.db);
  s.folding = std::async(std::launch::async, &Impl::Fold, &s.checkpointer, s.path);
}

void KeyValueStore::WaitForCheckpoint() { impl_->EndFolding(); }

}  // namespace engine

#pragma once
// The engine's key-value store of settings: strings and integers by key over one SQLite table.
// Every write that reports success is durable against the process being killed. Until Open() is
// called the store lives in memory (tests that do not care about files get a fresh one with each
// engine).
//
// Only a file that SQLite finds damaged is moved aside ("<path>.corrupt-<n>") and replaced. A file
// that is healthy but cannot be written now (locked by another program, a full disk, write
// protection, a folder in its place) is never touched: the store reads it if it can (ReadOnly),
// otherwise starts empty (MemoryOnly). A write that cannot reach the file reports false and is kept
// in memory, so reads still see it; it is tried again with the next write and at Checkpoint().
#include "engine/core/Engine.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class KeyValueStore : public EngineService {
 public:
  enum class State {
    InMemory,    // no file was asked for (before Open, after Close): values last as long as the store
    Writable,    // the file takes the writes
    ReadOnly,    // the file's values are read, but it cannot be written now
    MemoryOnly,  // the file cannot be used at all; it is left as it was and nothing of it is read
  };

  KeyValueStore();
  ~KeyValueStore() override;

  // The store of the current engine.
  static KeyValueStore& Get() { return Engine::Get().Service<KeyValueStore>(); }

  // Opens (creating when needed) the store file; true when it can be written. Otherwise the
  // reason is logged and kept in stateReason().
  bool Open(const std::string& path);
  void Close();
  // The file asked for, while one is open (also when it is only read); "" in memory.
  const std::string& path() const;

  State state() const;
  // Why the file is not Writable, or why the last write failed ("" when neither).
  const std::string& stateReason() const;
  // Writes (and deletions) kept in memory because the file did not take them yet.
  std::size_t pendingWrites() const;
  // Every write made so far is where it belongs: in the file, or in a store that lives in memory
  // by choice.
  bool isSaving() const;

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int fallback = 0) const;
  bool SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  bool DeleteKey(const std::string& key);
  bool DeleteAll();

  // Folds the write-ahead log into the database; call at safe points (scene loads), not per write.
  // Kept writes are tried again first; a store opened read-only is opened for writing again when
  // the file allows it and still holds what this run read, so nobody else's values are overwritten.
  void Checkpoint();
  // The same checkpoint with its copying and its syncs done on a worker, through a connection of
  // its own, so the caller does not wait for the disk: what the scene loads call. Writes go on
  // meanwhile and are durable as always. One still running when the next is asked for is left to
  // finish and the new one skipped (the log just grows until the next safe point). Where there is
  // no worker thread (a web page) it is Checkpoint().
  void StartCheckpoint();
  // Waits for a checkpoint started by StartCheckpoint() to end; Close() and Open() wait as well.
  void WaitForCheckpoint();

  static const char* StateName(State state);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

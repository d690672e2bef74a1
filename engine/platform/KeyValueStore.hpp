#pragma once
// The engine's key-value store of settings: strings and integers by key over one SQLite table.
// Every completed write is durable against the process being killed. Until Open() is called the
// store lives in memory (tests that do not care about files get a fresh one with each engine).
#include "engine/core/Engine.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class KeyValueStore : public EngineService {
 public:
  KeyValueStore();
  ~KeyValueStore() override;

  // The store of the current engine.
  static KeyValueStore& Get() { return Engine::Get().Service<KeyValueStore>(); }

  // Opens (creating when needed) the store file; false, with an error logged, when it cannot.
  bool Open(const std::string& path);
  void Close();
  const std::string& path() const;

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Folds the write-ahead log into the database; call at safe points (scene loads), not per write.
  void Checkpoint();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

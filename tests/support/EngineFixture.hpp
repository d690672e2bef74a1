#pragma once
// Every test starts from a fresh engine: no scene objects, no routines or tweens, and in the game's
// test programs freshly booted managers.
#include "engine/core/Engine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace brevo::test {

// A fresh temporary folder, removed when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
 public:
  // What a test program makes right after each engine and drops before it: the game's test
  // programs set it to the game's composition root (tests/game/GameTestRoot.cpp), so every game
  // test starts with the managers booted as the program boots them; engine tests leave it empty.
  using RootFactory = std::shared_ptr<void> (*)();
  static RootFactory& rootFactory() {
    static RootFactory factory = nullptr;
    return factory;
  }

 protected:
  // Whatever the game writes (analytics, notifications) goes to a folder of this test's own.
  void SetUp() override;
  void TearDown() override {
    root_.reset();
    engine_.reset();
  }


  engine::Engine& engine() { return *engine_; }
  // Runs n frames of dt seconds each.
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine_->Tick(dt);
  }
  // Runs frames of dt until `seconds` of frame time have passed.
  void RunFor(float seconds, float dt = 1.0f / 60.0f) {
    const int n = static_cast<int>(seconds / dt + 0.5f);
    Frames(n, dt);
  }
  const TempDir& dataDir() const { return dataDir_; }

 private:
  TempDir dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<void> root_;
};

}  // namespace brevo::test

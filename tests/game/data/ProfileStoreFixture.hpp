#pragma once
// The player's profile on a real store file at a fixed time; every check reads that file through
// a second connection, so what a test sees is what a restart would find.
#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/data/PlayerMan.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace brevo::test {

// The time every profile test runs at.
inline const std::int64_t PROFILE_NOW = engine::Clock::LocalMillisOf(2026, 12, 22, 10);

class ProfileStoreTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Clock::Fix(PROFILE_NOW);
    ASSERT_TRUE(engine::KeyValueStore::Get().Open(dir_.file("store.db")));
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Clock::Reset();
    EngineTest::TearDown();
  }

  std::string StoredText(const std::string& key = PlayerMan::PLAYER_KEY) const {
    engine::KeyValueStore reader;
    EXPECT_TRUE(reader.Open(dir_.file("store.db")));
    return reader.GetString(key, "");
  }
  bool StoreHas(const std::string& key) const {
    engine::KeyValueStore reader;
    EXPECT_TRUE(reader.Open(dir_.file("store.db")));
    return reader.HasKey(key);
  }
  PlayerInfo Stored() const {
    std::string error;
    auto p = PlayerInfoJson::Read(StoredText(), &error);
    EXPECT_TRUE(p) << error;
    return p ? *p : PlayerInfo{};
  }

  TempDir dir_;
};

}  // namespace brevo::test

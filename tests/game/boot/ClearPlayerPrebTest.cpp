#include "game/boot/ClearPlayerPreb.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using ClearPlayerPrebTest = test::EngineTest;

TEST_F(ClearPlayerPrebTest, WipesEveryStoredKeyOnItsFirstFrame) {
  test::TempDir dir;
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  ASSERT_TRUE(store.Open(dir.file("store.db")));
  store.SetString("brevo_player_key", "{\"level\":7}");
  store.SetInt("music_on", 1);
  engine::GameObject::Create("Debug")->AddComponent<ClearPlayerPreb>();
  EXPECT_TRUE(store.HasKey("brevo_player_key"));  // nothing before its first frame
  Frames(1);
  EXPECT_FALSE(store.HasKey("brevo_player_key"));
  EXPECT_FALSE(store.HasKey("music_on"));
  store.Close();
  ASSERT_TRUE(store.Open(dir.file("store.db")));
  EXPECT_FALSE(store.HasKey("brevo_player_key"));
  store.Close();
}

}  // namespace
}  // namespace brevo

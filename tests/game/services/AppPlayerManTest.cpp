/*
 * Drives the play-count manager through its singleton and compares the exact JSON text it leaves
 * under app_player_key in the key-value store. A case usually seeds that key, calls InitData, then
 * SetPlayed, and reads the store back, so member order and compact spacing are part of what is
 * pinned. Broken records get their own loop with a fresh engine each time, and the last test
 * round-trips AppPlayerInfo with no store involved.
 */
#include "game/services/AppPlayerMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/frame/AppConstant.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brevo::test {
namespace {

using engine::KeyValueStore;

class AppPlayerManTest : public EngineTest {
 protected:
  // The "<absent>" default keeps a missing key apart from a stored empty string in a comparison.
  static std::string Stored() { return KeyValueStore::Get().GetString("app_player_key", "<absent>"); }
};

TEST_F(AppPlayerManTest, FirstSelectionStoresTheCompactRecord) {
  AppPlayerMan::Instance()->InitData();
  AppPlayerMan::Instance()->SetPlayed(AppName::Brevo);
  // Counts are keyed by game name, while latestPlayApp holds the enum number, 16 for Brevo.
  EXPECT_EQ(Stored(), R"({"playCount":{"Brevo":1},"latestPlayApp":16})");
}

TEST_F(AppPlayerManTest, CountsAddToTheStoredRecordInFirstPlayOrder) {
  KeyValueStore::Get().SetString("app_player_key", R"({"playCount":{"Kindral":2,"Brevo":1},"latestPlayApp":17})");
  auto* man = AppPlayerMan::Instance();
  man->InitData();
  EXPECT_EQ(man->appPlayerInfo().PlayCountOf(AppName::Kindral), 2);
  man->SetPlayed(AppName::Brevo);
  man->SetPlayed(AppName::Malvict);
  // Brevo goes from 1 to 2 in its old place, Malvict is new and lands at the end, and
  // latestPlayApp follows the last selection to 19.
  EXPECT_EQ(Stored(), R"({"playCount":{"Kindral":2,"Brevo":2,"Malvict":1},"latestPlayApp":19})");
}

TEST_F(AppPlayerManTest, GamesThisBuildDoesNotKnowKeepTheirCounts) {
  KeyValueStore::Get().SetString("app_player_key", R"({"playCount":{"Futuro":5},"latestPlayApp":21})");
  AppPlayerMan::Instance()->InitData();
  AppPlayerMan::Instance()->SetPlayed(AppName::Brevo);
  EXPECT_EQ(Stored(), R"({"playCount":{"Futuro":5,"Brevo":1},"latestPlayApp":16})");
}

TEST_F(AppPlayerManTest, SelectionBeforeTheLoadDoesNotOverwriteStoredCounts) {
  KeyValueStore::Get().SetString("app_player_key", R"({"playCount":{"Brevo":3},"latestPlayApp":16})");
  // InitData is left out here: SetPlayed itself has to bring in the stored 3 before adding one.
  // Counting from an empty record would write 1 and lose the history.
  AppPlayerMan::Instance()->SetPlayed(AppName::Brevo);
  EXPECT_EQ(Stored(), R"({"playCount":{"Brevo":4},"latestPlayApp":16})");
}

TEST_F(AppPlayerManTest, NoneAndUnknownValuesAreNotCounted) {
  AppPlayerMan::Instance()->InitData();
  AppPlayerMan::Instance()->SetPlayed(AppName::None);
  AppPlayerMan::Instance()->SetPlayed(static_cast<AppName>(21));
  // The key must not even be created, so loading from an empty store and the two refused
  // selections all write nothing.
  EXPECT_FALSE(KeyValueStore::Get().HasKey("app_player_key"));
}

TEST_F(AppPlayerManTest, EmptyStoredTextIsANewRecordAndWritesNothing) {
  KeyValueStore::Get().SetString("app_player_key", "");
  AppPlayerMan::Instance()->InitData();
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(AppPlayerMan::Instance()->appPlayerInfo().latestPlayApp, AppName::None);
  EXPECT_TRUE(AppPlayerMan::Instance()->appPlayerInfo().playCount.empty());
}

TEST_F(AppPlayerManTest, ASecondBrokenRecordDoesNotReplaceTheFirstCopy) {
  // The first copy's key is already taken, so the new broken text has to go under the key with the
  // _2 suffix.
  KeyValueStore::Get().SetString("app_player_key_broken", "older");
  KeyValueStore::Get().SetString("app_player_key", "{oops");
  AppPlayerMan::Instance()->InitData();
  EXPECT_EQ(KeyValueStore::Get().GetString("app_player_key_broken"), "older");
  EXPECT_EQ(KeyValueStore::Get().GetString("app_player_key_broken_2"), "{oops");
}

// One engine per case: the manager loads once per engine.
TEST(AppPlayerManBrokenRecordTest, IsSetAsideAndReplacedByANewRecord) {
  // The list covers text that does not parse, a root or playCount that is not an object, and
  // values of the wrong type or range. In the last entry one negative count condemns the whole
  // record: Zintar's 4 is not rescued.
  const char* cases[] = {
      "not json",
      "[1,2]",
      R"({"playCount":[1]})",
      R"({"playCount":{"Brevo":"many"}})",
      R"({"playCount":{"Brevo":1.5}})",
      R"({"playCount":{"Brevo":1},"latestPlayApp":"Brevo"})",
      R"({"playCount":{"Brevo":99999999999}})",
      R"({"playCount":{"Zintar":4,"Brevo":-2}})",
  };
  for (const char* text : cases) {
    engine::Engine engine;
    brevo::GameRoot root;
    auto& store = KeyValueStore::Get();
    store.SetString("app_player_key", text);
    engine::Log::StartCapture();
    AppPlayerMan::Instance()->InitData();
    const std::string log = engine::Log::StopCapture();

    EXPECT_EQ(store.GetString("app_player_key_broken"), text);
    EXPECT_NE(log.find("AppPlayerMan stored record unreadable"), std::string::npos) << text;
    EXPECT_NE(log.find("app_player_key_broken"), std::string::npos) << text;
    // Unlike empty stored text, a broken record is replaced in the store during the load, with -1
    // standing for no latest game.
    EXPECT_EQ(store.GetString("app_player_key"), R"({"playCount":{},"latestPlayApp":-1})") << text;

    AppPlayerMan::Instance()->SetPlayed(AppName::Brevo);
    EXPECT_EQ(store.GetString("app_player_key"), R"({"playCount":{"Brevo":1},"latestPlayApp":16})") << text;
    EXPECT_EQ(store.GetString("app_player_key_broken"), text) << "the copy must survive the next write";
  }
}

TEST(AppPlayerInfoTest, ReadsWhatItWrites) {
  AppPlayerInfo info;
  info.AddPlay(AppName::Kindral);
  info.AddPlay(AppName::Brevo);
  info.AddPlay(AppName::Kindral);
  info.latestPlayApp = AppName::Kindral;
  std::string error;
  const auto back = AppPlayerInfo::FromJson(info.ToJson(), error);
  // Stops here on failure, because the optional is dereferenced below.
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->ToJson(), R"({"playCount":{"Kindral":2,"Brevo":1},"latestPlayApp":17})");
  EXPECT_EQ(back->PlayCountOf(AppName::Kindral), 2);
  EXPECT_EQ(back->PlayCountOf(AppName::Malvict), 0);
  EXPECT_EQ(back->latestPlayApp, AppName::Kindral);
}

}  // namespace
}  // namespace brevo::test

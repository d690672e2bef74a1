/*
 * Checks how the profile is loaded, changed, stored and announced, one behaviour per test. Most
 * tests put a text in the store, load it with InitData, call operations and then compare the
 * profile in memory with what the store holds. Loading never writes the player key, while an
 * operation that changes something writes the whole profile before it returns and before its event
 * goes out. The clock is fixed and moved by hand, so days, expiry times and the names of backup
 * keys are exact. Tests that load several texts in a row clear the store and the loaded flag
 * themselves.
 */
#include "game/data/PlayerMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/RecordingSdk.hpp"
#include "game/data/Constant.hpp"
#include "game/data/DiamondsUpdate.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "tests/game/data/ProfileStoreFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace brevo {
namespace {

// The fixed clock's time at the start of a test. The tests below expect it to fall on local day
// 20809.
const std::int64_t NOW = test::PROFILE_NOW;

// In milliseconds, and 64 bits wide because the sums below need it: 30 * 24 * HOUR is 2592000000,
// more than a signed 32-bit number holds.
constexpr std::int64_t HOUR = 3'600'000;

class PlayerManTest : public test::ProfileStoreTest {
 protected:
  // With no text given the store is left as it is, which makes a first start. InitData loads once
  // per instance, so a second call in the same test returns the profile already in memory.
  PlayerMan& Loaded(const std::string& storedText = "") {
    if (!storedText.empty()) engine::KeyValueStore::Get().SetString(PlayerMan::PLAYER_KEY, storedText);
    PlayerMan* man = PlayerMan::Instance();
    man->InitData();
    return *man;
  }

};

TEST_F(PlayerManTest, FirstStartIsANewProfileThatIsNotStoredUntilTheFirstChange) {
  PlayerMan& man = Loaded();
  EXPECT_EQ(man.GetLevel(), 1);
  EXPECT_EQ(man.GetDiamonds(), 0);
  EXPECT_TRUE(man.HasSkin(1));
  EXPECT_EQ(man.GetCurrentSkinId(), 1);
  EXPECT_EQ(man.player.consecutiveLoginDays, 1);
  EXPECT_EQ(man.player.createDt, NOW);
  EXPECT_FALSE(StoreHas("brevo_player_key"));

  man.SetLevel(2);
  // The key is spelled out here instead of using PLAYER_KEY, so that renaming the constant fails
  // the test: profiles stored under the old name would no longer be found.
  EXPECT_EQ(StoredText("brevo_player_key"), PlayerInfoJson::Write(man.player));
}

// A null map, a missing member and a member the profile does not know are all accepted, and the
// members around them keep their values.
TEST_F(PlayerManTest, StoredTextsLoadTolerantly) {
  struct Case {
    const char* text;
    std::function<void(const PlayerMan&)> check;
  };
  const std::vector<Case> cases = {
      {R"({"level":4,"skinMap":null,"diamonds":9})",
       [](const PlayerMan& m) {
         EXPECT_EQ(m.GetLevel(), 4);
         EXPECT_EQ(m.GetDiamonds(), 9);
         // A null skin map is replaced by a new profile's map, because a player without skin 1
         // would have nothing to wear.
         EXPECT_EQ(m.player.skinMap->size(), 1u);
         EXPECT_TRUE(m.HasSkin(1));
       }},
      {R"({"diamonds":9,"skinTimeMap":null})",
       [](const PlayerMan& m) {
         EXPECT_EQ(m.GetLevel(), 1);
         EXPECT_TRUE(m.HasSkin(1));
         // The null map and the absent ones come back as empty maps, so callers may dereference
         // them; the item map below is the exception.
         EXPECT_TRUE(m.player.skinTimeMap && m.player.skinTimeMap->empty());
         EXPECT_TRUE(m.player.upgradeCountMap && m.player.keyCollectedMap);
         EXPECT_EQ(m.GetItemCount(ItemType::DIAMOND), 0);  // itemMap stays absent and reads empty
       }},
      {R"({"level":6,"skinMap":{"3":true},"removedLongAgo":true,"alsoUnknown":[1]})",
       [](const PlayerMan& m) {
         EXPECT_EQ(m.GetLevel(), 6);
         EXPECT_TRUE(m.HasSkin(3));
         EXPECT_FALSE(m.HasSkin(1));  // a present skin map is not repaired
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerMan& man = *PlayerMan::Instance();
    man.inited = false;  // load afresh for every case
    engine::KeyValueStore::Get().SetString(PlayerMan::PLAYER_KEY, c.text);
    man.InitData();
    c.check(man);
    EXPECT_EQ(StoredText(), c.text);  // loading and repairing write nothing
  }
}

TEST_F(PlayerManTest, UnreadableProfileStartsNewAndKeepsTheTextForRecovery) {
  // The last one is valid JSON nested far deeper than any profile, which walking it would not survive.
  const std::string deep = R"({"level":12,"diamonds":5,"skinMap":)" + std::string(100000, '[') +
                           std::string(100000, ']') + "}";
  // A text cut off in the middle, then valid JSON whose top level is no object, then the deeply
  // nested one.
  const std::string texts[] = {R"({"level":12,"diamonds":)", "null", R"("twelve")", "[12]", deep};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Removes the backup of the previous text; otherwise this one would be kept under a key with
    // the time in it and the check on BackupKey() would fail.
    engine::KeyValueStore::Get().DeleteAll();
    engine::Log::StartCapture();
    PlayerMan& man = *PlayerMan::Instance();
    man.inited = false;
    engine::KeyValueStore::Get().SetString(PlayerMan::PLAYER_KEY, text);
    man.InitData();
    // Asked before the capture is stopped, as the question goes to the running capture.
    EXPECT_TRUE(engine::Log::Captured("player profile unreadable"));
    engine::Log::StopCapture();
    EXPECT_EQ(man.GetLevel(), 1);
    EXPECT_TRUE(man.HasSkin(1));
    EXPECT_EQ(StoredText(PlayerMan::BackupKey()), text);
    EXPECT_EQ(StoredText(), text);  // still nothing written

    man.AddDiamonds(5, "test");
    // The count starts from a new profile's 0. The nested text also holds 5 diamonds, so 10 here
    // would mean that part of it had been used.
    EXPECT_EQ(Stored().diamonds, 5);
    // The change has just replaced the text under the player key, so the backup is now the only
    // copy left.
    EXPECT_EQ(StoredText(PlayerMan::BackupKey()), text);
  }
}

// MAGNET is no item type, so its count has no place in the profile and would vanish with the next
// write; the backup is what still holds it. The DIAMOND entry beside it loads as usual.
TEST_F(PlayerManTest, AnEntryWithAnUnknownKeyIsLeftOutAndTheTextKept) {
  const std::string text = R"({"level":9,"itemMap":{"DIAMOND":2,"MAGNET":5}})";
  engine::Log::StartCapture();
  PlayerMan& man = Loaded(text);
  EXPECT_TRUE(engine::Log::Captured("player profile entry left out"));
  EXPECT_EQ(man.GetLevel(), 9);
  EXPECT_EQ(man.GetItemCount(ItemType::DIAMOND), 2);
  EXPECT_EQ(StoredText(PlayerMan::BackupKey()), text);
  EXPECT_EQ(StoredText(), text);
}

// A profile with every member away from its new-profile value, so that a member falling back to its
// default shows.
PlayerInfo Sample() {
  // The maps are optional and the lines below dereference them, so this relies on CreateDefault
  // giving each of them a value.
  PlayerInfo p = PlayerInfo::CreateDefault();
  p.level = 12;
  p.diamonds = 3450;
  p.rated = true;
  p.currentSkinId = 7;
  // Thirty days back, because a creation time that cannot be read falls back to NOW and has to
  // differ from this one.
  p.createDt = NOW - 30 * 24 * HOUR;
  (*p.skinTimeMap)[9] = NOW + 12 * HOUR;
  (*p.keyCollectedMap)[10] = true;
  (*p.keyCollectedMap)[5] = true;
  (*p.skinMap)[7] = true;
  (*p.skinMap)[4] = false;
  (*p.itemMap)[ItemType::DIAMOND] = 3;
  (*p.itemMap)[ItemType::BOMB] = 2;
  p.consecutiveLoginDays = 4;
  p.groupName = "B";
  (*p.upgradeCountMap)[UpgradeType::RewardCount] = 2;
  // A quarter is exact in binary, so writing it as text and reading it back gives the same value.
  p.skinPercent = 0.25f;
  p.waitSkinId = 11;
  return p;
}

// Returns the whole lines that hold the needle, so a test can count them and also look inside
// them. Text after the last newline is not looked at.
std::vector<std::string> LinesWith(const std::string& log, const std::string& needle) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = log.substr(start, end - start);
    if (line.find(needle) != std::string::npos) lines.push_back(std::move(line));
  }
  return lines;
}

// Each case takes the sample's text, swaps one member for the written value and loads it. The
// result must be the sample with only that member at its fallback, reported in one line.
TEST_F(PlayerManTest, AMistypedMemberFallsBackAloneAndTheRestIsKept) {
  struct Case {
    const char* member;
    std::string written;                      // stored in place of the sample's value
    std::function<void(PlayerInfo&)> expect;  // how the loaded profile differs from the sample
    const char* found;                        // what the one log line reports; nullptr: nothing repaired
  };
  // A float with no fraction counts as an integer, so 12.0 loads as 12 without a repair, while
  // 12.5 does not. 4294967296 is 2^32: cut to 32 bits it would be 0, the same as the fallback, so
  // only the log line shows that it was refused. Fallbacks differ by member: createDt takes the
  // present time, skinMap the map with skin 1, upgradeCountMap an empty map, and itemMap becomes
  // absent.
  const std::vector<Case> cases = {
      {"level", "12.0", [](PlayerInfo&) {}, nullptr},
      {"consecutiveLoginDays", "4.0", [](PlayerInfo&) {}, nullptr},
      {"createDt", std::to_string(NOW - 30 * 24 * HOUR) + ".0", [](PlayerInfo&) {}, nullptr},
      {"level", "12.5", [](PlayerInfo& p) { p.level = 1; }, "12.5, not an integer"},
      {"level", R"("12")", [](PlayerInfo& p) { p.level = 1; }, R"("12", not an integer)"},
      {"level", "null", [](PlayerInfo& p) { p.level = 1; }, "null, not an integer"},
      {"diamonds", "4294967296", [](PlayerInfo& p) { p.diamonds = 0; }, "4294967296, out of range"},
      {"createDt", R"("2026-11-22")", [](PlayerInfo& p) { p.createDt = NOW; }, R"("2026-11-22")"},
      {"rated", "1", [](PlayerInfo& p) { p.rated = false; }, "1, not true or false"},
      {"currentSkinId", "[7]", [](PlayerInfo& p) { p.currentSkinId = 1; }, "[7]"},
      {"groupName", "null", [](PlayerInfo& p) { p.groupName = ""; }, "null, not a string"},
      {"groupName", "5", [](PlayerInfo& p) { p.groupName = ""; }, "5, not a string"},
      {"skinPercent", R"("half")", [](PlayerInfo& p) { p.skinPercent = 0; }, R"("half", not a number)"},
      {"waitSkinId", "true", [](PlayerInfo& p) { p.waitSkinId = 0; }, "true"},
      {"skinMap", "[1,7]", [](PlayerInfo& p) { p.skinMap = {{1, true}}; }, "[1,7], not an object"},
      {"upgradeCountMap", R"("none")", [](PlayerInfo& p) { p.upgradeCountMap.emplace(); }, R"("none")"},
      {"itemMap", "7", [](PlayerInfo& p) { p.itemMap.reset(); }, "7"},
      // Entries of a map are read one by one: only the mistyped one is left out.
      {"skinMap", R"({"1":true,"7":"yes","4":false})", [](PlayerInfo& p) { p.skinMap->erase(7); },
       R"(key "7" is "yes", not true or false)"},
      {"skinTimeMap", R"({"9":)" + std::to_string(NOW + 12 * HOUR) + R"(.0,"6":null})", [](PlayerInfo&) {},
       R"(key "6" is null)"},
      {"itemMap", R"({"DIAMOND":3.5,"BOMB":2})", [](PlayerInfo& p) { p.itemMap->erase(ItemType::DIAMOND); },
       R"(key "DIAMOND" is 3.5)"},
      {"keyCollectedMap", R"({"10":true,"5":1})", [](PlayerInfo& p) { p.keyCollectedMap->erase(5); },
       R"(key "5" is 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + ":" + c.written);
    engine::KeyValueStore::Get().DeleteAll();
    // ordered_json keeps the members in the order they were written, so the text differs from a
    // real stored profile in the swapped member only.
    auto doc = nlohmann::ordered_json::parse(PlayerInfoJson::Write(Sample()));
    doc[c.member] = nlohmann::ordered_json::parse(c.written);
    const std::string text = doc.dump();
    engine::KeyValueStore::Get().SetString(PlayerMan::PLAYER_KEY, text);

    engine::Log::StartCapture();
    PlayerMan& man = *PlayerMan::Instance();
    man.inited = false;
    man.InitData();
    const std::string log = engine::Log::StopCapture();

    PlayerInfo expected = Sample();
    c.expect(expected);
    // Comparing the written texts covers all stored members at once, so a repair that disturbs a
    // neighbouring member fails here too.
    EXPECT_EQ(PlayerInfoJson::Write(man.player), PlayerInfoJson::Write(expected));
    const std::vector<std::string> lines = LinesWith(log, "player profile");
    if (c.found) {
      // Must stop the test on failure, because the lines below read the first element.
      ASSERT_EQ(lines.size(), 1u) << log;
      EXPECT_NE(lines[0].find("member \"" + std::string(c.member) + "\""), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(c.found), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("kept under " + PlayerMan::BackupKey()), std::string::npos) << lines[0];
      EXPECT_EQ(StoredText(PlayerMan::BackupKey()), text);
    } else {
      EXPECT_TRUE(lines.empty()) << log;
      // A whole number written as a float is no damage, so it leaves no backup either.
      EXPECT_FALSE(StoreHas(PlayerMan::BackupKey()));
    }
    EXPECT_EQ(StoredText(), text);  // loading writes nothing
    // Adding nothing still writes the profile. That makes it a way to store the repaired profile
    // without changing a value, and the text must then equal the expected one.
    man.AddDiamonds(0, "test", "", 0, false);
    EXPECT_EQ(StoredText(), PlayerInfoJson::Write(expected));
  }
}

// Three members are damaged in one text: level is a string, groupName is null and skin 3 has a
// string for its flag. Diamonds and skin 5 are sound and must survive.
TEST_F(PlayerManTest, EveryRepairIsLoggedOnceAndAnOlderBackupStays) {
  engine::KeyValueStore::Get().SetString(PlayerMan::BackupKey(), "first broken");
  const std::string text = R"({"level":"12","diamonds":40,"groupName":null,"skinMap":{"1":true,"3":"yes","5":true}})";
  engine::Log::StartCapture();
  PlayerMan& man = Loaded(text);
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(man.GetLevel(), 1);
  EXPECT_EQ(man.GetDiamonds(), 40);
  EXPECT_TRUE(man.HasSkin(5));
  EXPECT_FALSE(man.HasSkin(3));
  // With the plain backup key taken, the time is appended to it. The fixed clock makes the full
  // key known in advance.
  const std::string kept = PlayerMan::BackupKey() + "_" + std::to_string(NOW);
  const std::vector<std::string> lines = LinesWith(log, "player profile");
  ASSERT_EQ(lines.size(), 3u) << log;
  for (const char* member : {"\"level\"", "\"groupName\"", "\"skinMap\" key \"3\""}) {
    EXPECT_EQ(LinesWith(log, member).size(), 1u) << member << "\n" << log;
  }
  // All three repairs come from one load, so they must point to one and the same copy of the text.
  for (const std::string& line : lines) EXPECT_NE(line.find("kept under " + kept), std::string::npos) << line;
  EXPECT_EQ(StoredText(PlayerMan::BackupKey()), "first broken");
  EXPECT_EQ(StoredText(kept), text);
}

// The same rule when the text cannot be read at all: the earlier backup may hold a player's real
// progress, so the newer text goes beside it.
TEST_F(PlayerManTest, AnOlderBackupIsNotOverwritten) {
  engine::KeyValueStore::Get().SetString(PlayerMan::BackupKey(), "first broken");
  Loaded("second broken");
  EXPECT_EQ(StoredText(PlayerMan::BackupKey()), "first broken");
  EXPECT_EQ(StoredText(PlayerMan::BackupKey() + "_" + std::to_string(NOW)), "second broken");
}

// Once loaded, the profile in memory is the one that counts. Reading the store again in
// mid-session would replace it, as the level 8 put there would show.
TEST_F(PlayerManTest, InitDataLoadsOnlyOnce) {
  PlayerMan& man = Loaded(R"({"level":3})");
  engine::KeyValueStore::Get().SetString(PlayerMan::PLAYER_KEY, R"({"level":8})");
  man.InitData();
  EXPECT_EQ(man.GetLevel(), 3);
}

// Each case starts from its own stored profile: a new one, changed by `given` where the operation
// needs something to act on, so that no case leans on what an earlier one left behind.
TEST_F(PlayerManTest, EveryWritingOperationStoresTheWholeProfileBeforeReturning) {
  // The `stored` check gets the profile read back from the store, not the one in memory. `given`
  // is left null where a new profile will do.
  struct Case {
    const char* name;
    std::function<void(PlayerMan&)> op;
    std::function<bool(const PlayerInfo&)> stored;
    std::function<void(PlayerInfo&)> given = nullptr;
  };
  // Where `given` is set, the expected value follows from it: three bombs become two after one
  // use, and three keys become two. The daily bonus case starts from a new profile's login count
  // of 1 and must reach 2. Withdrawing a skin is expected to leave its entry in the map with
  // false, hence at() and not a count of entries.
  const std::vector<Case> cases = {
      {"SetRated", [](PlayerMan& m) { m.SetRated(); }, [](const PlayerInfo& p) { return p.rated; }},
      {"SetLevel", [](PlayerMan& m) { m.SetLevel(7); }, [](const PlayerInfo& p) { return p.level == 7; }},
      {"ForceSetLevel", [](PlayerMan& m) { m.ForceSetLevel(3); }, [](const PlayerInfo& p) { return p.level == 3; }},
      {"AddInterstitialAdCount", [](PlayerMan& m) { m.AddInterstitialAdCount(); },
       [](const PlayerInfo& p) { return p.interstitialAdCount == 1; }},
      {"AddRewardedAdCount", [](PlayerMan& m) { m.AddRewardedAdCount(); },
       [](const PlayerInfo& p) { return p.rewardedAdCount == 1; }},
      {"AddDiamonds", [](PlayerMan& m) { m.AddDiamonds(120, "test", "", 0, false); },
       [](const PlayerInfo& p) { return p.diamonds == 120; }},
      {"SetCurrentSkinId", [](PlayerMan& m) { m.SetCurrentSkinId(4); },
       [](const PlayerInfo& p) { return p.currentSkinId == 4; }},
      {"SetClaimedSkin", [](PlayerMan& m) { m.SetClaimedSkin(4); },
       [](const PlayerInfo& p) { return p.skinMap->at(4); }},
      {"RemoveClaimedSkin", [](PlayerMan& m) { m.RemoveClaimedSkin(4); },
       [](const PlayerInfo& p) { return !p.skinMap->at(4); }, [](PlayerInfo& p) { (*p.skinMap)[4] = true; }},
      {"AddItem", [](PlayerMan& m) { m.AddItem(ItemType::BOMB, 3); },
       [](const PlayerInfo& p) { return p.itemMap->at(ItemType::BOMB) == 3; }},
      {"UseItem", [](PlayerMan& m) { EXPECT_TRUE(m.UseItem(ItemType::BOMB)); },
       [](const PlayerInfo& p) { return p.itemMap->at(ItemType::BOMB) == 2; },
       [](PlayerInfo& p) { (*p.itemMap)[ItemType::BOMB] = 3; }},
      {"SetItem", [](PlayerMan& m) { m.SetItem(ItemType::BOMB, 9); },
       [](const PlayerInfo& p) { return p.itemMap->at(ItemType::BOMB) == 9; }},
      {"SetSkinTime", [](PlayerMan& m) { m.SetSkinTime(6); },
       [](const PlayerInfo& p) { return p.skinTimeMap->at(6) == NOW + 12 * HOUR; }},
      {"ClearExperienceSkin", [](PlayerMan& m) { m.ClearExperienceSkin(6); },
       [](const PlayerInfo& p) { return p.skinTimeMap->count(6) == 0 && !p.skinMap->at(6); },
       [](PlayerInfo& p) {
         (*p.skinTimeMap)[6] = NOW + 12 * HOUR;
         (*p.skinMap)[6] = true;
       }},
      {"SetGuided", [](PlayerMan& m) { m.SetGuided(true); }, [](const PlayerInfo& p) { return p.guided; }},
      {"AddKeyCollectedLevel", [](PlayerMan& m) { m.AddKeyCollectedLevel(5); },
       [](const PlayerInfo& p) { return p.keyCollectedMap->at(5); }},
      {"AddCurrentKeyCount", [](PlayerMan& m) { m.AddCurrentKeyCount(); },
       [](const PlayerInfo& p) { return p.currentKeyCount == 1; }},
      {"SetCurrentKeyCount", [](PlayerMan& m) { m.SetCurrentKeyCount(3); },
       [](const PlayerInfo& p) { return p.currentKeyCount == 3; }},
      {"ReduceCurrentKeyCount", [](PlayerMan& m) { m.ReduceCurrentKeyCount(); },
       [](const PlayerInfo& p) { return p.currentKeyCount == 2; }, [](PlayerInfo& p) { p.currentKeyCount = 3; }},
      {"AddRandomSkinCount", [](PlayerMan& m) { m.AddRandomSkinCount(); },
       [](const PlayerInfo& p) { return p.randomSkinCount == 1; }},
      {"CheckConsecutiveLoginDay", [](PlayerMan& m) { m.CheckConsecutiveLoginDay(false); },
       [](const PlayerInfo& p) { return p.lastLoginDay == 20809; }},
      {"SetLastClaimDailyBonusDay", [](PlayerMan& m) { m.SetLastClaimDailyBonusDay(20809); },
       [](const PlayerInfo& p) { return p.lastClaimDailyBonusDay == 20809 && p.consecutiveLoginDays == 2; }},
      {"SetMysteryBoxProgress", [](PlayerMan& m) { m.SetMysteryBoxProgress(4); },
       [](const PlayerInfo& p) { return p.mysteryBoxProgress == 4; }},
      {"ResetMysteryBoxProgress", [](PlayerMan& m) { m.ResetMysteryBoxProgress(); },
       [](const PlayerInfo& p) { return p.mysteryBoxProgress == 0; }, [](PlayerInfo& p) { p.mysteryBoxProgress = 4; }},
      {"AddUpgradeCount", [](PlayerMan& m) { m.AddUpgradeCount(UpgradeType::PencilAdd); },
       [](const PlayerInfo& p) { return p.upgradeCountMap->at(UpgradeType::PencilAdd) == 1; }},
      {"SetGroup", [](PlayerMan& m) { m.SetGroup("B"); }, [](const PlayerInfo& p) { return p.groupName == "B"; }},
      {"SetClickedSkin", [](PlayerMan& m) { m.SetClickedSkin(); }, [](const PlayerInfo& p) { return p.clickedSkin; }},
      {"SetSkinPercent", [](PlayerMan& m) { m.SetSkinPercent(0.4f); },
       [](const PlayerInfo& p) { return p.skinPercent == 0.4f; }},
      {"SetWaitSkinId", [](PlayerMan& m) { m.SetWaitSkinId(8); }, [](const PlayerInfo& p) { return p.waitSkinId == 8; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::KeyValueStore::Get().DeleteAll();
    PlayerMan& man = *PlayerMan::Instance();
    man.inited = false;
    if (c.given) {
      PlayerInfo start = PlayerInfo::CreateDefault();
      c.given(start);
      // Written straight to the store and not through PlayerMan, so that the load below picks it
      // up and the operation under test is the first to write.
      engine::KeyValueStore::Get().SetString(PlayerMan::PLAYER_KEY, PlayerInfoJson::Write(start));
    }
    man.InitData();
    // Taken after the load, so the difference checked below can only come from the operation.
    const std::string before = StoredText();
    c.op(man);
    const std::string after = StoredText();
    EXPECT_NE(after, before);
    // Catches an operation that stores first and then changes something more in memory, which
    // would be lost if the game ended there.
    EXPECT_EQ(after, PlayerInfoJson::Write(man.player));
    EXPECT_TRUE(c.stored(Stored()));
  }
}

// The listeners read the store while the event is being handled, so an operation that published
// before saving would show them the old value.
TEST_F(PlayerManTest, EventsArePublishedAfterTheProfileIsStored) {
  PlayerMan& man = Loaded();
  std::vector<std::string> seen;
  auto listen = [&](const char* name, std::function<void(const TTEvent&, const PlayerInfo&)> check) {
    // `name` and `check` are copied because the listener is called long after `listen` has
    // returned; `seen` belongs to the test and is captured by reference.
    TTEventDispatcher::Instance()->AddEventListener(name, TTListenerSelector([this, &seen, name, check](const TTEvent& e) {
      seen.push_back(name);
      check(e, Stored());
    }));
  };
  listen(Constant::UpdateDiamonds, [](const TTEvent& e, const PlayerInfo& stored) {
    auto* data = e.As<DiamondsUpdate>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(stored.diamonds, data->diamonds);
  });
  listen(Constant::UpdateSkin, [&man](const TTEvent& e, const PlayerInfo& stored) {
    EXPECT_EQ(e.data, nullptr);
    EXPECT_EQ(stored.currentSkinId, man.GetCurrentSkinId());
  });
  listen(Constant::UpdateItem, [&man](const TTEvent&, const PlayerInfo& stored) {
    // The count goes 2, 1, 0, and at() needs the entry to be there each time, so an item set to 0
    // must stay in the map.
    EXPECT_EQ(stored.itemMap->at(ItemType::ENERGY), man.GetItemCount(ItemType::ENERGY));
  });

  man.AddDiamonds(50, "level_win", "", 0, false);
  man.AddDiamonds(-30, "upgrade", "upgrade", 1, true);
  man.SetCurrentSkinId(3);
  man.SetCurrentSkinId(3);  // same id: nothing
  man.AddItem(ItemType::ENERGY, 2);
  man.UseItem(ItemType::ENERGY);
  man.SetItem(ItemType::ENERGY, 0);
  EXPECT_FALSE(man.UseItem(ItemType::ENERGY));  // empty stock: nothing, no event
  // Two diamond changes, one skin change and three item changes. The repeated skin id and the use
  // of an empty stock add nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"UpdateDiamonds", "UpdateDiamonds", "UpdateSkin", "UpdateItem",
                                            "UpdateItem", "UpdateItem"}));
}

TEST_F(PlayerManTest, AddDiamondsReportsEveryChangeAndComplainsOnlyAboutUnexplainedGains) {
  PlayerMan& man = Loaded();
  // Pairs of the balance after the change and the change itself.
  std::vector<std::pair<int, int>> updates;
  TTEventDispatcher::Instance()->AddEventListener(Constant::UpdateDiamonds, TTListenerSelector([&](const TTEvent& e) {
    updates.emplace_back(e.As<DiamondsUpdate>()->diamonds, e.As<DiamondsUpdate>()->delta);
  }));
  engine::Log::StartCapture();
  man.AddDiamonds(-300, "random_skin", "skin", 1, true);
  EXPECT_FALSE(engine::Log::Captured("error addDiamonds unknown reason:"));
  man.AddDiamonds(10, "", "", 0, false);
  EXPECT_TRUE(engine::Log::Captured("error addDiamonds unknown reason:"));
  man.AddDiamonds(0, "nothing");
  EXPECT_EQ(man.GetDiamonds(), -290);  // callers check the balance, not the profile
  // The last pair shows that a change of 0 is published like the others: the balance stays at -290
  // and the delta is 0.
  EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{-300, -300}, {-290, 10}, {-290, 0}}));
}

TEST_F(PlayerManTest, OnlyGainsWithAudioVibrate) {
  RecordingSdk& sdk = RecordingSdk::Install();
  PlayerMan& man = Loaded();
  // The setting must be on, or the silence checked below would prove nothing about the operation.
  engine::KeyValueStore::Get().SetInt("vibrate_on", 1);
  man.AddDiamonds(-20, "upgrade", "upgrade", 1, true);
  man.AddDiamonds(20, "claim", "", 0, false);
  // Neither half is enough alone: the spend asked for audio and the gain did not.
  EXPECT_TRUE(sdk.CallsTo("vibrateShort").empty());
  man.AddDiamonds(20, "claim", "", 0, true);
  EXPECT_EQ(sdk.CallsTo("vibrateShort").size(), 1u);
}

// Skin 1 is already the current skin of a new profile. No stored text after the call shows that it
// ended before saving.
TEST_F(PlayerManTest, SameSkinIdNeitherWritesNorPublishes) {
  PlayerMan& man = Loaded();
  int events = 0;
  TTEventDispatcher::Instance()->AddEventListener(Constant::UpdateSkin,
                                                  TTListenerSelector([&](const TTEvent&) { ++events; }));
  man.SetCurrentSkinId(1);
  EXPECT_FALSE(StoreHas(PlayerMan::PLAYER_KEY));
  EXPECT_EQ(events, 0);
}

TEST_F(PlayerManTest, LevelOnlyRisesUnlessForced) {
  PlayerMan& man = Loaded(R"({"level":7})");
  man.SetLevel(5);
  EXPECT_EQ(man.GetLevel(), 7);
  man.SetLevel(7);
  // A write would have replaced this short text with the full profile, so finding it unchanged
  // proves that none took place.
  EXPECT_EQ(StoredText(), R"({"level":7})");  // neither call wrote
  man.ForceSetLevel(3);
  EXPECT_EQ(Stored().level, 3);
}

// The trial lasts 12 hours from SetSkinTime. It still runs one millisecond before the end and is
// over at the end itself, so the expiry time is not part of the trial.
TEST_F(PlayerManTest, TrialSkinEndsExactlyAtItsExpiry) {
  PlayerMan& man = Loaded();
  man.SetClaimedSkin(5);
  man.SetSkinTime(5);
  EXPECT_EQ(man.GetSkinTime(5), NOW + 12 * HOUR);
  EXPECT_TRUE(man.IsExperienceSkin(5));
  engine::Clock::Advance(12 * HOUR - 1);
  EXPECT_TRUE(man.IsExperienceSkin(5));
  engine::Clock::Advance(1);
  EXPECT_FALSE(man.IsExperienceSkin(5));
  EXPECT_TRUE(man.HasSkin(5));  // still owned until withdrawn
  EXPECT_FALSE(man.IsExperienceSkin(6));
  // A skin that never had a trial reads as time 0, which IsExperienceSkin must not take for a
  // running one.
  EXPECT_EQ(man.GetSkinTime(6), 0);
}

TEST_F(PlayerManTest, WithdrawnSkinsAreNotOwnedButStillCounted) {
  PlayerMan& man = Loaded();
  man.SetClaimedSkin(5);
  man.SetSkinTime(5);
  man.ClearExperienceSkin(5);
  EXPECT_FALSE(man.HasSkin(5));
  EXPECT_FALSE(man.HasSkin(9));
  // Skins 1 and 5: withdrawing sets 5 to false and keeps the entry, and asking about skin 9 must
  // not add one.
  EXPECT_EQ(man.player.skinMap->size(), 2u);
  man.SetClaimedSkin(5);
  EXPECT_TRUE(man.HasSkin(5));
}

// The stored count is 3 with the last login today, so the first check changes nothing. Two hours
// later it is a new local day, and a check with true raises the count to 4, once only. Three days
// on, a check with false records day 20813 but leaves the count at 4.
TEST_F(PlayerManTest, LoginDaysCountClaimedDaysAcrossLocalMidnight) {
  // Set an hour before local midnight, so that a short step forward changes the day. Days counted
  // in UTC could change at another hour.
  engine::Clock::Fix(engine::Clock::LocalMillisOf(2026, 12, 22, 23, 0));
  PlayerMan& man = Loaded(R"({"lastLoginDay":20809,"consecutiveLoginDays":3})");
  EXPECT_EQ(man.CurrentDay(), 20809);
  EXPECT_EQ(man.CheckConsecutiveLoginDay(true), 3);  // same day
  engine::Clock::Advance(2 * HOUR);                  // 01:00 on the 23rd
  EXPECT_EQ(man.CurrentDay(), 20810);
  EXPECT_EQ(man.CheckConsecutiveLoginDay(true), 4);
  EXPECT_EQ(man.CheckConsecutiveLoginDay(true), 4);
  engine::Clock::Advance(72 * HOUR);  // a gap does not reset the counter
  EXPECT_EQ(man.CheckConsecutiveLoginDay(false), 4);
  EXPECT_EQ(Stored().lastLoginDay, 20813);
  EXPECT_EQ(Stored().consecutiveLoginDays, 4);
}

// The stored login day, 20815, is six days ahead of today. The check logs it and does not count a
// new day.
TEST_F(PlayerManTest, ClockSetBackKeepsTheCounter) {
  PlayerMan& man = Loaded(R"({"lastLoginDay":20815,"consecutiveLoginDays":0})");
  engine::Log::StartCapture();
  EXPECT_EQ(man.CheckConsecutiveLoginDay(true), 1);  // never below 1
  EXPECT_TRUE(engine::Log::Captured("consecutive login day error, today is smaller than lastLoginDay"));
  // The login day moves back to today, so tomorrow is again later than it and can be counted.
  EXPECT_EQ(man.player.lastLoginDay, 20809);
}

// Register days are full 24-hour spans since the creation time, not calendar days: the first span
// is day 1, and day 2 begins exactly 24 hours after the creation.
TEST_F(PlayerManTest, RegisterDayCountsFromTheProfilesCreation) {
  PlayerMan& man = Loaded();
  EXPECT_EQ(man.GetRegisterDay(), 1);
  engine::Clock::Advance(24 * HOUR - 1);
  EXPECT_EQ(man.GetRegisterDay(), 1);
  engine::Clock::Advance(1);
  EXPECT_EQ(man.GetRegisterDay(), 2);
}

// Stored times at the ends of their range: a trial long over is not a trial and a creation time
// before any clock counts as long ago, without the subtraction from now overflowing.
TEST_F(PlayerManTest, StoredTimesAtTheEndsOfTheirRangeReadAsLongAgoOrFarAhead) {
  struct Case {
    const char* name;
    const char* stored;
    bool trial;            // skin 5 is a trial
    std::int64_t minDay;   // the register day is at least this
  };
  constexpr std::int64_t DAY = 24 * HOUR;
  // Subtracting the earliest 64-bit time from now would overflow. The creation case therefore asks
  // only for a day at least as late as a profile created at time 0 would have, which is NOW / DAY
  // + 1. The first two cases set no creation time, so day 1 is enough for them.
  const Case cases[] = {
      {"trial ended at the earliest time", R"({"skinTimeMap":{"5":-9223372036854775808}})", false, 1},
      {"trial ending at the latest time", R"({"skinTimeMap":{"5":9223372036854775807}})", true, 1},
      {"created at the earliest time", R"({"createDt":-9223372036854775808})", false, NOW / DAY + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new instance has loaded nothing yet, so no flag needs clearing and the shared profile is
    // left alone.
    PlayerMan man;
    engine::KeyValueStore::Get().SetString(PlayerMan::PLAYER_KEY, c.stored);
    man.InitData();
    EXPECT_EQ(man.IsExperienceSkin(5), c.trial);
    EXPECT_GE(man.GetRegisterDay(), c.minDay);
  }
}

// Counts read as 0 while there is no entry, and even while the item map itself is absent; the
// first addition makes what is missing.
TEST_F(PlayerManTest, UpgradeAndItemCountsStartAtZero) {
  PlayerMan& man = Loaded(R"({"itemMap":null})");
  EXPECT_EQ(man.GetUpgradeCount(UpgradeType::RewardCount), 0);
  man.AddUpgradeCount(UpgradeType::RewardCount);
  man.AddUpgradeCount(UpgradeType::RewardCount);
  EXPECT_EQ(Stored().upgradeCountMap->at(UpgradeType::RewardCount), 2);
  // The key is written as the name of the type and not its number, so the text does not depend on
  // the order of the enum.
  EXPECT_NE(StoredText().find(R"("upgradeCountMap":{"RewardCount":2})"), std::string::npos);
  EXPECT_EQ(man.GetItemCount(ItemType::SKIN), 0);
  man.AddItem(ItemType::SKIN, 2);
  EXPECT_NE(StoredText().find(R"("itemMap":{"SKIN":2})"), std::string::npos);
}

}  // namespace
}  // namespace brevo

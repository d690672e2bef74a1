/*
 * Pins down the stored text form of a player profile and how forgiving the reader is. Write must
 * give an exact text, and Read must bring that text back unchanged. A text that isn't a JSON
 * object is refused with a reason, while a fault inside an object costs only the member or map
 * entry that holds it: reset collects notes on whole members, dropped those on single entries. The
 * clock is fixed throughout, because a new profile takes its creation time from it.
 */
#include "game/data/PlayerInfoJson.hpp"

#include "engine/platform/Clock.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

constexpr std::int64_t NOW = 1797933600000;  // 2026-12-22 10:00 local

class PlayerInfoJsonTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Without a fixed clock createDt would differ on each run, and neither the texts below nor the
    // comparisons of two profiles would hold.
    engine::Clock::Fix(NOW);
  }
  void TearDown() override {
    engine::Clock::Reset();
    EngineTest::TearDown();
  }

  // A profile with nearly every member moved off its default, so that a member left out or mixed
  // up by Write or Read shows in the text. The skin time is 12 hours after NOW, which gives the
  // 1797976800000 in SAMPLE_TEXT.
  static PlayerInfo Sample() {
    PlayerInfo p = PlayerInfo::CreateDefault();
    p.level = 12;
    p.diamonds = 3450;
    p.rated = true;
    p.currentSkinId = 7;
    p.interstitialAdCount = 3;
    p.rewardedAdCount = 5;
    (*p.skinTimeMap)[9] = NOW + 43'200'000;
    // The map entries that follow go in out of key order, 10 before 5 and 4 after 9. The expected
    // text keeps that order, so a map that sorts its keys would fail. Skin 1 comes first because
    // CreateDefault has already added it.
    p.currentKeyCount = 2;
    (*p.keyCollectedMap)[10] = true;
    (*p.keyCollectedMap)[5] = true;
    (*p.skinMap)[7] = true;
    (*p.skinMap)[9] = true;
    (*p.skinMap)[4] = false;
    (*p.itemMap)[ItemType::DIAMOND] = 3;
    p.randomSkinCount = 1;
    p.lastLoginDay = 20809;
    p.consecutiveLoginDays = 4;
    p.lastClaimDailyBonusDay = 20808;
    p.groupName = "B";
    p.clickedSkin = true;
    (*p.upgradeCountMap)[UpgradeType::PencilConsume] = 1;
    (*p.upgradeCountMap)[UpgradeType::RewardCount] = 2;
    p.skinPercent = 0.25f;
    p.waitSkinId = 11;
    return p;
  }
};

// The form has no spaces, a fixed member order, map keys as strings and a decimal point even in a
// zero float. A new or moved member changes this text and SAMPLE_TEXT alike.
const char* const DEFAULT_TEXT =
    R"({"level":1,"diamonds":0,"rated":false,"guided":false,"currentSkinId":1,"interstitialAdCount":0,)"
    R"("rewardedAdCount":0,"createDt":1797933600000,"skinTimeMap":{},"currentKeyCount":0,"keyCollectedMap":{},)"
    R"("skinMap":{"1":true},"itemMap":{},"randomSkinCount":0,"skinGuided":false,"lastLoginDay":0,)"
    R"("consecutiveLoginDays":1,"lastClaimDailyBonusDay":0,"mysteryBoxProgress":0,"groupName":"",)"
    R"("clickedSkin":false,"upgradeCountMap":{},"skinPercent":0.0,"waitSkinId":0})";

// Keys of maps over an enumeration are stored as names such as DIAMOND, so renaming one would
// orphan the entries already saved under it.
const char* const SAMPLE_TEXT =
    R"({"level":12,"diamonds":3450,"rated":true,"guided":false,"currentSkinId":7,"interstitialAdCount":3,)"
    R"("rewardedAdCount":5,"createDt":1797933600000,"skinTimeMap":{"9":1797976800000},"currentKeyCount":2,)"
    R"("keyCollectedMap":{"10":true,"5":true},"skinMap":{"1":true,"7":true,"9":true,"4":false},)"
    R"("itemMap":{"DIAMOND":3},"randomSkinCount":1,"skinGuided":false,"lastLoginDay":20809,)"
    R"("consecutiveLoginDays":4,"lastClaimDailyBonusDay":20808,"mysteryBoxProgress":0,"groupName":"B",)"
    R"("clickedSkin":true,"upgradeCountMap":{"PencilConsume":1,"RewardCount":2},"skinPercent":0.25,"waitSkinId":11})";

TEST_F(PlayerInfoJsonTest, WritesTheStoredFormByteForByte) {
  EXPECT_EQ(PlayerInfoJson::Write(PlayerInfo::CreateDefault()), DEFAULT_TEXT);
  EXPECT_EQ(PlayerInfoJson::Write(Sample()), SAMPLE_TEXT);
}

TEST_F(PlayerInfoJsonTest, ReadingAndWritingBackKeepsTheText) {
  std::string error;
  auto read = PlayerInfoJson::Read(SAMPLE_TEXT, &error);
  ASSERT_TRUE(read) << error;
  // Comparing the text also checks that Read keeps the order of map entries, which lookups by key
  // can't show.
  EXPECT_EQ(PlayerInfoJson::Write(*read), SAMPLE_TEXT);
  EXPECT_EQ(read->skinMap->at(4), false);
  EXPECT_EQ(read->upgradeCountMap->at(UpgradeType::RewardCount), 2);
  EXPECT_EQ(read->skinTimeMap->at(9), NOW + 43'200'000);
}

TEST_F(PlayerInfoJsonTest, FloatsAreShortestWithOneDecimalWhenIntegral) {
  struct Case {
    float value;
    const char* text;
  };
  // The shortest digits must be found for the float, not for its value widened to double: 0.05f
  // would then print as 0.05000000074505806. The sum 0.1f + 0.2f rounds to the same float as 0.3f
  // and so prints as 0.3.
  const Case cases[] = {{0.0f, "0.0"}, {1.0f, "1.0"}, {0.3f, "0.3"}, {0.1f + 0.2f, "0.3"},
                        {0.6666667f, "0.6666667"}, {-2.0f, "-2.0"}, {0.05f, "0.05"}};
  for (const Case& c : cases) EXPECT_EQ(PlayerInfoJson::FormatFloat(c.value), c.text) << c.value;
  // Whatever is written must read back as the same float.
  PlayerInfo p = PlayerInfo::CreateDefault();
  p.skinPercent = 0.1f + 0.2f;
  std::string error;
  auto back = PlayerInfoJson::Read(PlayerInfoJson::Write(p), &error);
  ASSERT_TRUE(back) << error;
  // An exact comparison on purpose; a tolerance would hide a lost digit.
  EXPECT_EQ(back->skinPercent, p.skinPercent);
}

TEST_F(PlayerInfoJsonTest, GroupNameIsEscapedAndBadBytesDoNotThrow) {
  PlayerInfo p = PlayerInfo::CreateDefault();
  // Covers a quote, a backslash and a line break, which JSON must escape, and a character of
  // several bytes.
  p.groupName = "a\"b\\c\n组";
  std::string error;
  auto back = PlayerInfoJson::Read(PlayerInfoJson::Write(p), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->groupName, p.groupName);

  // The byte 0xff never occurs in valid UTF-8. The test asks only that the profile can still be
  // written and read, not what becomes of the name.
  p.groupName = std::string("x\xff", 2);
  EXPECT_TRUE(PlayerInfoJson::Read(PlayerInfoJson::Write(p), &error)) << error;
}

TEST_F(PlayerInfoJsonTest, AbsentMembersKeepConstructedValuesAndUnknownOnesAreIgnored) {
  std::string error;
  // Read starts from a constructed PlayerInfo, not from CreateDefault: the numbers have their
  // starting values and createDt is NOW, but the maps are absent. A null map counts as absent too,
  // so the skinMap here does not get skin 1.
  auto p = PlayerInfoJson::Read(R"({"diamonds":40,"futureMember":{"x":[1,2]},"skinMap":null})", &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->diamonds, 40);
  EXPECT_EQ(p->level, 1);
  EXPECT_EQ(p->currentSkinId, 1);
  EXPECT_EQ(p->consecutiveLoginDays, 1);
  EXPECT_EQ(p->createDt, NOW);
  EXPECT_FALSE(p->skinMap);
  EXPECT_FALSE(p->itemMap);
  EXPECT_FALSE(p->upgradeCountMap);
  // An absent map is written as null, so it reads back absent.
  EXPECT_NE(PlayerInfoJson::Write(*p).find(R"("itemMap":null)"), std::string::npos);
}

TEST_F(PlayerInfoJsonTest, TextsThatAreNoProfileAreRejectedWithTheReason) {
  struct Case {
    const char* text;
    const char* reasonPart;
  };
  // Valid JSON of the wrong kind is refused as well, and the reason names the kind that was found,
  // such as null, array or string.
  const Case cases[] = {
      {R"({"level":3,)", "not valid JSON"},
      {"null", "null"},
      {"[1,2]", "array"},
      {R"("level")", "string"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(PlayerInfoJson::Read(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.text << " -> " << error;
  }
}

// Each note names the member and what was found there; the member keeps its constructed value and
// the members around it are read.
TEST_F(PlayerInfoJsonTest, MistypedMembersKeepTheirConstructedValueAndAreNamed) {
  struct Case {
    const char* member;
    const char* written;
    const char* notePart;
  };
  // Out of range is kept apart from a wrong type: 4294967296 is an integer but needs 33 bits, and
  // cutting it to 32 would silently give 0. Likewise 1e300 is a number, but far above the largest
  // float. A null is an error for a number, though it is accepted for a map.
  const Case cases[] = {
      {"level", R"("3")", R"(member "level" is "3", not an integer)"},
      {"level", "3.5", R"(member "level" is 3.5, not an integer)"},
      {"level", "null", R"(member "level" is null, not an integer)"},
      {"diamonds", "4294967296", R"(member "diamonds" is 4294967296, out of range)"},
      {"diamonds", "-3e10", R"(member "diamonds" is -30000000000.0, out of range)"},
      {"rated", "1", R"(member "rated" is 1, not true or false)"},
      {"groupName", "5", R"(member "groupName" is 5, not a string)"},
      {"skinPercent", R"("half")", R"(member "skinPercent" is "half", not a number)"},
      {"skinPercent", "1e300", R"(member "skinPercent" is 1e+300, out of range)"},
      {"skinMap", "[1]", R"(member "skinMap" is [1], not an object)"},
  };
  for (const Case& c : cases) {
    // The member under test stands between two good ones, so the value of waitSkinId shows that
    // reading goes on after the fault.
    const std::string text = std::string(R"({"currentKeyCount":2,")") + c.member + "\":" + c.written + R"(,"waitSkinId":4})";
    std::string error;
    std::vector<std::string> dropped, reset;
    auto p = PlayerInfoJson::Read(text, &error, &dropped, &reset);
    ASSERT_TRUE(p) << text << " -> " << error;
    // Comparing written texts checks every stored member at once. The expected profile is a
    // constructed one with just the two neighbours set, so the faulty member must show its
    // constructed value.
    EXPECT_EQ(PlayerInfoJson::Write(*p), [&] {
      PlayerInfo expected;
      expected.currentKeyCount = 2;
      expected.waitSkinId = 4;
      return PlayerInfoJson::Write(expected);
    }()) << text;
    EXPECT_TRUE(dropped.empty()) << text;
    ASSERT_EQ(reset.size(), 1u) << text;
    EXPECT_NE(reset[0].find(c.notePart), std::string::npos) << text << " -> " << reset[0];
  }
}

TEST_F(PlayerInfoJsonTest, IntegralNumbersWithADecimalPointReadAsIntegers) {
  std::vector<std::string> dropped, reset;
  // A number counts as an integer by its value and not its spelling: 3.0 reads as 3 and -2e3 as
  // -2000, with no note. The error pointer may be null.
  auto p = PlayerInfoJson::Read(R"({"level":3.0,"createDt":1797933600000.0,"diamonds":-2e3,"itemMap":{"DIAMOND":4.0}})",
                                nullptr, &dropped, &reset);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->level, 3);
  EXPECT_EQ(p->createDt, 1797933600000);
  EXPECT_EQ(p->diamonds, -2000);
  EXPECT_EQ(p->itemMap->at(ItemType::DIAMOND), 4);
  EXPECT_TRUE(dropped.empty() && reset.empty());
}

TEST_F(PlayerInfoJsonTest, MistypedEntriesDropOnlyThemselves) {
  std::vector<std::string> dropped, reset;
  auto p = PlayerInfoJson::Read(R"({"skinMap":{"1":true,"2":1,"3":false},"itemMap":{"DIAMOND":"3","BOMB":2}})",
                                nullptr, &dropped, &reset);
  ASSERT_TRUE(p);
  const std::string written = PlayerInfoJson::Write(*p);
  // The good entries around a dropped one stay and keep their order, and itemMap remains a map
  // even though its first entry is gone.
  EXPECT_NE(written.find(R"("skinMap":{"1":true,"3":false},"itemMap":{"BOMB":2})"), std::string::npos) << written;
  EXPECT_TRUE(reset.empty());
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_NE(dropped[0].find(R"(member "skinMap" key "2" is 1, not true or false)"), std::string::npos) << dropped[0];
  EXPECT_NE(dropped[1].find(R"(member "itemMap" key "DIAMOND" is "3", not an integer)"), std::string::npos)
      << dropped[1];
}

TEST_F(PlayerInfoJsonTest, KeysThatNameNothingDropOnlyTheirEntry) {
  std::string error;
  std::vector<std::string> dropped;
  auto p = PlayerInfoJson::Read(
      R"({"level":5,"skinMap":{"one":true,"2":true},"upgradeCountMap":{"Speed":1,"PencilAdd":2},)"
      R"("itemMap":{"1":4}})",
      &error, &dropped);
  ASSERT_TRUE(p) << error;
  // A bad key inside a map leaves the plain members alone.
  EXPECT_EQ(p->level, 5);
  EXPECT_EQ(p->skinMap->size(), 1u);
  EXPECT_TRUE(p->skinMap->at(2));
  EXPECT_EQ(p->upgradeCountMap->at(UpgradeType::PencilAdd), 2);
  EXPECT_TRUE(p->itemMap->empty());  // enumeration keys are member names, not numbers
  // The notes follow the order in which members are stored, not the order in the text: itemMap is
  // reported before upgradeCountMap although it comes last here.
  ASSERT_EQ(dropped.size(), 3u);
  EXPECT_NE(dropped[0].find("\"skinMap\" key \"one\""), std::string::npos);
  EXPECT_NE(dropped[1].find("\"itemMap\" key \"1\""), std::string::npos);
  EXPECT_NE(dropped[2].find("\"upgradeCountMap\" key \"Speed\""), std::string::npos);
}

TEST_F(PlayerInfoJsonTest, FixPlayerRepairsOnlyAbsentMaps) {
  PlayerInfo p;  // all maps absent
  PlayerInfo::FixPlayer(p);
  ASSERT_TRUE(p.skinMap);
  EXPECT_EQ(p.skinMap->size(), 1u);
  // The repaired skin map holds skin 1, the one a new profile owns and wears.
  EXPECT_TRUE(p.skinMap->at(1));
  EXPECT_TRUE(p.skinTimeMap && p.skinTimeMap->empty());
  EXPECT_TRUE(p.keyCollectedMap && p.upgradeCountMap);
  EXPECT_FALSE(p.itemMap);  // the item operations read an absent map as empty

  PlayerInfo q;
  // Makes the map present. From then on FixPlayer must leave it alone, even though it lacks skin
  // 1.
  q.skinMap.emplace();
  (*q.skinMap)[5] = true;
  PlayerInfo::FixPlayer(q);
  EXPECT_EQ(q.skinMap->size(), 1u);
  EXPECT_EQ(q.skinMap->count(1), 0u);
}

}  // namespace
}  // namespace brevo

#include "game/util/Utils.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/Device.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/render/Texture.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/bridge/RecordingSdk.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>

namespace brevo {
namespace {

class UtilsTest : public test::EngineTest {
 protected:
  void TearDown() override {
    engine::Clock::Reset();
    test::EngineTest::TearDown();
  }
};

// --- Texts ---------------------------------------------------------------------------------------

TEST_F(UtilsTest, CountdownTexts) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {-5, "00:00"},     {0, "00:00"},      {59, "00:59"},       {60, "01:00"},        {61, "01:01"},
      {3599, "59:59"},   {3600, "01:00:00"}, {90061, "25:01:01"}, {360000, "100:00:00"}};
  for (const auto& [sec, text] : cases) EXPECT_EQ(Utils::GetFormatTime(sec), text) << sec;
}

TEST_F(UtilsTest, TwoDigitPadsOnlySingleDigits) {
  EXPECT_EQ(Utils::GetTwoDigit(0), "00");
  EXPECT_EQ(Utils::GetTwoDigit(7), "07");
  EXPECT_EQ(Utils::GetTwoDigit(10), "10");
  EXPECT_EQ(Utils::GetTwoDigit(123), "123");
}

TEST_F(UtilsTest, CommaNumbersSwitchToUnitsAtTheLimit) {
  struct Case {
    const char* number;
    bool shortStr;
    const char* text;
  };
  const Case cases[] = {
      {"9999", true, "9,999"},
      {"10000", true, "10K"},
      {"999999", false, "999,999"},
      {"1000000", false, "1,000K"},
      {"123456", false, "123,456"},
      {"1234567", false, "1,234K"},
      {"12345678", false, "12,340K"},
      {"12345", true, "12.34K"},
      {"1234567", true, "1.23M"},
      {"0", true, "0"},
      {"-1234567", false, "-1,234,567"},
      // Beyond 64 bits.
      {"1000000000000000000000", false, "1,000AB"},
      {"98765432109876543210", true, "98.76AB"},
      {"123456789012345678901234567890", false, "123,400AD"},
  };
  for (const Case& c : cases) {
    const auto num = BigInteger::Parse(c.number);
    ASSERT_TRUE(num.has_value());
    EXPECT_EQ(Utils::GetCommaNum(*num, c.shortStr), c.text) << c.number << " short=" << c.shortStr;
  }
  EXPECT_EQ(Utils::GetCommaNum(1000000, false), "1,000K");  // plain integers convert
}

// --- Clock and days ------------------------------------------------------------------------------

TEST_F(UtilsTest, TotalMillisecondsRoundHalvesToEven) {
  const LocalDateTime start = Utils::StartTime();
  EXPECT_EQ(Utils::GetTotalMillionSeconds(start), 0);
  EXPECT_EQ(Utils::GetTotalMillionSeconds(Utils::MakeDateTime(2024, 3, 1, 12, 34, 56, 789)),
            engine::Clock::LocalMillisOf(2024, 3, 1, 12, 34, 56, 789));
  const std::vector<std::pair<std::int64_t, std::int64_t>> ticksToMillis = {
      {4999, 0}, {5000, 0}, {5001, 1}, {15000, 2}, {25000, 2}, {25001, 3}, {-5000, 0}, {-15000, -2}, {-15001, -2}};
  for (const auto& [ticks, millis] : ticksToMillis) {
    EXPECT_EQ(Utils::GetTotalMillionSeconds(start + DateTimeTicks{ticks}), millis) << ticks << " ticks";
  }
}

TEST_F(UtilsTest, CurrentTimeFollowsTheGameClock) {
  const std::int64_t noon = engine::Clock::LocalMillisOf(2025, 6, 1, 12);
  engine::Clock::Fix(noon, 8 * 3600);
  EXPECT_EQ(Utils::GetCurrentTime(), noon);
  engine::Clock::Advance(1500);
  EXPECT_EQ(Utils::GetCurrentTime(), noon + 1500);
}

TEST_F(UtilsTest, DateTimeToUnixSecondsUsesTheTimeZoneOffset) {
  engine::Clock::Fix(0, 8 * 3600);  // UTC+8
  EXPECT_EQ(Utils::ConvertDateTimeToLong(Utils::MakeDateTime(1970, 1, 1, 8)), 0);
  EXPECT_EQ(Utils::ConvertDateTimeToLong(Utils::MakeDateTime(2024, 1, 1, 8, 0, 0, 999)), 1704067200);
  // Truncated toward zero on both sides of the origin.
  EXPECT_EQ(Utils::ConvertDateTimeToLong(Utils::MakeDateTime(1970, 1, 1, 7, 59, 59, 500)), 0);
  EXPECT_EQ(Utils::ConvertDateTimeToLong(Utils::MakeDateTime(1970, 1, 1, 7, 59, 58, 500)), -1);
}

TEST_F(UtilsTest, DayNumbersUseSinglePrecisionSoTheyTurnAwayFromMidnight) {
  struct Case {
    std::int64_t ts;
    std::int32_t day;
    const char* why;
  };
  const Case cases[] = {
      {engine::Clock::LocalMillisOf(2024, 10, 5, 12), 20001, "midday"},
      {engine::Clock::LocalMillisOf(2024, 10, 6, 23, 59), 20003, "a minute before midnight already counts as the next day"},
      {engine::Clock::LocalMillisOf(2024, 10, 7, 0, 1), 20003, "a minute after midnight"},
      {engine::Clock::LocalMillisOf(2109, 6, 11, 0, 1), 50929, "a minute after midnight is still the previous day"},
      {engine::Clock::LocalMillisOf(2109, 6, 11, 0, 10), 50930, "well after midnight it is the new day"},
      {0, 0, "the origin"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::GetDayByTs(c.ts), c.day) << c.why;
  // The exact quotient would have kept the late evening on its own day.
  EXPECT_EQ(engine::Clock::LocalMillisOf(2024, 10, 6, 23, 59) / 86400000, 20002);
}

// --- Device --------------------------------------------------------------------------------------

TEST_F(UtilsTest, DeviceQueriesAskTheNativeSdk) {
  RecordingSdk& sdk = RecordingSdk::Install();
  EXPECT_FALSE(Utils::IsPad());
  EXPECT_FALSE(Utils::IsNotchScreen());
  sdk.SetInt("isPad", 1);
  sdk.SetInt("isNotchScreen", 2);
  sdk.SetStr("getVersion", "1.4.2");
  EXPECT_TRUE(Utils::IsPad());
  EXPECT_TRUE(Utils::IsNotchScreen());
  EXPECT_EQ(Utils::GetVersion(), "1.4.2");
  sdk.SetInt("isPad", -1);
  EXPECT_FALSE(Utils::IsPad());
  const std::vector<SdkCall> pads = sdk.CallsTo("isPad");
  ASSERT_EQ(pads.size(), 3u);
  EXPECT_EQ(pads[0].kind, SdkCall::Kind::Int);
  EXPECT_TRUE(pads[0].args.empty());
  ASSERT_EQ(sdk.CallsTo("getVersion").size(), 1u);
  EXPECT_EQ(sdk.CallsTo("getVersion")[0].kind, SdkCall::Kind::Str);
}

TEST_F(UtilsTest, LowDeviceBelow4000MB) {
  engine::Device::OverrideMemoryMB(3999);
  EXPECT_TRUE(Utils::IsLowDevice());
  engine::Device::OverrideMemoryMB(4000);
  EXPECT_FALSE(Utils::IsLowDevice());
}

TEST_F(UtilsTest, ScreenSizeScaledToWidth720) {
  engine::Device::SetScreenSize(1080, 2340);
  EXPECT_EQ(Utils::GetScreenSize(), glm::vec2(720.0f, 1560.0f));
  engine::Device::SetScreenSize(1536, 2048);
  EXPECT_EQ(Utils::GetScreenSize(), glm::vec2(720.0f, 960.0f));
}

TEST_F(UtilsTest, DoGCKillsTweensOnlyWhenAsked) {
  float value = 0.0f;
  engine::TweenPtr tween = engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
  Frames(2);
  Utils::DoGC(false);
  EXPECT_TRUE(tween->isActive());
  Utils::DoGC(true);
  EXPECT_FALSE(tween->isActive());
  const float stopped = value;
  Frames(5);
  EXPECT_EQ(value, stopped);
}

// --- Sprites -------------------------------------------------------------------------------------

// Real atlases ("Brevo/UI", "Brevo/SkinsUI": 4x4 PNGs and their frame tables) in a temporary
// assets folder.
class UtilsSpriteTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    savedRoot_ = engine::Resources::root();
    std::filesystem::create_directories(dir_.path() / "Brevo");
    const std::vector<unsigned char> rgba(4 * 4 * 4, 200);
    ASSERT_NE(stbi_write_png(dir_.file("Brevo/UI.png").c_str(), 4, 4, 4, rgba.data(), 4 * 4), 0);
    ASSERT_NE(stbi_write_png(dir_.file("Brevo/SkinsUI.png").c_str(), 4, 4, 4, rgba.data(), 4 * 4), 0);
    std::ofstream(dir_.file("Brevo/UI.json")) << R"({"btn_green": {"x": 0, "y": 0, "w": 2, "h": 3},
                                                   "skin_4": {"x": 2, "y": 1, "w": 2, "h": 2}})";
    std::ofstream(dir_.file("Brevo/SkinsUI.json")) << R"({"skin_4": {"x": 0, "y": 0, "w": 4, "h": 1}})";
    engine::Resources::SetRoot(dir_.path().string());
    ClearCaches();
  }
  void TearDown() override {
    ClearCaches();
    engine::Resources::SetRoot(savedRoot_);
    test::EngineTest::TearDown();
  }
  static void ClearCaches() {
    engine::SpriteAtlas::ClearCache();
    engine::Texture::ClearCache();
  }

 private:
  test::TempDir dir_;
  std::string savedRoot_;
};

TEST_F(UtilsSpriteTest, SpritesComeFromTheRunningGamesAtlas) {
  AppState::Instance()->GamePrefix = "Brevo/";
  const engine::SpritePtr sprite = Utils::GetSpriteFrame("UI", "btn_green");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "btn_green");
  EXPECT_EQ(sprite->size(), glm::vec2(2.0f, 3.0f));
  const engine::SpritePtr direct = Utils::GetSpriteFrame("Brevo/UI", "skin_4", true);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->size(), glm::vec2(2.0f, 2.0f));
}

TEST_F(UtilsSpriteTest, MissingSpriteOrAtlasGivesNothingAndIsLogged) {
  AppState::Instance()->GamePrefix = "Brevo/";
  engine::Log::StartCapture();
  EXPECT_EQ(Utils::GetSpriteFrame("UI", "no_such_sprite"), nullptr);
  AppState::Instance()->GamePrefix = "Zintar/";  // before the game is selected the prefix names another game
  EXPECT_EQ(Utils::GetSpriteFrame("UI", "btn_green"), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("no_such_sprite"), std::string::npos) << log;
  EXPECT_NE(log.find("Zintar/UI"), std::string::npos) << log;
}

TEST_F(UtilsSpriteTest, ImagesTakeTheirSpriteOrLoseIt) {
  AppState::Instance()->GamePrefix = "Brevo/";
  auto* image = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
  Utils::SetSpriteFrame(image, "UI", "btn_green");
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->name, "btn_green");
  // The skin comes from the skins atlas, not from the UI atlas that has a sprite of the same name.
  Utils::UpdateSkin(image, 4);
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->size(), glm::vec2(4.0f, 1.0f));
  Utils::UpdateSkin(image, 99);
  EXPECT_EQ(image->sprite, nullptr);
  Utils::SetSpriteFrame(nullptr, "UI", "btn_green");  // logged, nothing else
}

// --- Random --------------------------------------------------------------------------------------

std::vector<int> Shuffled(engine::Engine& e, std::uint32_t seed, int n) {
  e.Seed(seed);
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  Utils::Shuffle(v);
  return v;
}

TEST_F(UtilsTest, ShuffleIsAPermutationFixedByTheSeed) {
  const std::vector<int> a = Shuffled(engine(), 42, 20);
  const std::vector<int> b = Shuffled(engine(), 42, 20);
  EXPECT_EQ(a, b);
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> identity(20);
  std::iota(identity.begin(), identity.end(), 0);
  EXPECT_EQ(sorted, identity);
  EXPECT_NE(a, identity);
  EXPECT_NE(Shuffled(engine(), 43, 20), a);
}

TEST_F(UtilsTest, ShuffleLeavesAbsentAndEmptyListsAlone) {
  std::vector<int> empty;
  Utils::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  Utils::Shuffle<int>(nullptr);
  std::vector<int> one = {7};
  Utils::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(UtilsTest, ShuffleGivesEveryOrderAlike) {
  // Drawing j from the whole list instead of i..last would favour some of the six orders.
  engine().Seed(7);
  std::map<std::vector<int>, int> seen;
  // 12000 runs: 2000 of each order expected; the biased draw gives about 1778 or 2222.
  constexpr int RUNS = 12000;
  for (int i = 0; i < RUNS; ++i) {
    std::vector<int> v = {0, 1, 2};
    Utils::Shuffle(v);
    ++seen[v];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 1850);
    EXPECT_LT(count, 2150);
  }
}

TEST_F(UtilsTest, CompareRandomAnswersMinusOneOrOneAboutEqually) {
  engine().Seed(11);
  int minus = 0;
  int plus = 0;
  for (int i = 0; i < 2000; ++i) {
    const int r = Utils::CompareRandom(1, 2);
    ASSERT_TRUE(r == -1 || r == 1) << r;
    (r < 0 ? minus : plus)++;
  }
  EXPECT_GT(minus, 900);
  EXPECT_GT(plus, 900);
}

// --- Scene tree ----------------------------------------------------------------------------------

class UtilsTreeTest : public test::EngineTest {
 protected:
  // root -> A (A1, A2), B (B1); A2 and B carry the tag "Fruit", B1 is inactive.
  void SetUp() override {
    test::EngineTest::SetUp();
    root = engine::GameObject::Create("root");
    a = Child("A", root);
    a1 = Child("A1", a);
    a2 = Child("A2", a);
    b = Child("B", root);
    b1 = Child("B1", b);
    a2->SetTag("Fruit");
    b->SetTag("Fruit");
    b1->SetTag("Gold");
    b1->SetActive(false);
  }
  static engine::GameObject* Child(const char* name, engine::GameObject* parent) {
    return engine::GameObject::Create(name, parent->transform());
  }
  engine::GameObject *root, *a, *a1, *a2, *b, *b1;
};

TEST_F(UtilsTreeTest, WalkNodeVisitsDescendantsDepthFirstParentBeforeChildren) {
  std::vector<std::string> order;
  Utils::WalkNode(root->transform(), [&](engine::Transform* t) { order.push_back(t->gameObject()->name()); });
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A2", "B", "B1"}));
}

TEST_F(UtilsTreeTest, FindChildTakesTheFirstTaggedDepthFirst) {
  EXPECT_EQ(Utils::FindChild(root->transform(), "Fruit"), a2->transform());
  EXPECT_EQ(Utils::FindChild(b->transform(), "Fruit"), b->transform());
  EXPECT_EQ(Utils::FindChild(root->transform(), "Gold"), b1->transform());  // inactive objects count
  EXPECT_EQ(Utils::FindChild(root->transform(), "Bomb"), nullptr);
}

TEST_F(UtilsTreeTest, FindChildWithAnEmptyTagFindsNothing) {
  a1->SetTag("");
  EXPECT_EQ(Utils::FindChild(root->transform(), ""), nullptr);
  EXPECT_EQ(Utils::FindChild(a1->transform(), ""), nullptr);
}

}  // namespace
}  // namespace brevo

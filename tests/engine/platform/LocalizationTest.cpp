#include "engine/platform/Localization.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using brevo::test::EngineTest;
using brevo::test::TempDir;
using engine::Localization;

std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// Tables written into a temporary resource root; the shipped root is put back afterwards.
class LocalizationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(dir_.path().string());
    std::filesystem::create_directories(dir_.path() / "Brevo/Localization");
  }
  void TearDown() override {
    engine::Resources::SetRoot(savedRoot_);
    EngineTest::TearDown();
  }
  void WriteTable(const std::string& language, const std::string& json) {
    std::ofstream(dir_.path() / "Brevo/Localization" / (language + ".json")) << json;
  }

 private:
  TempDir dir_;
  std::string savedRoot_;
};

TEST_F(LocalizationTest, TranslatesFromTheCurrentLanguageWhichStartsAsChinese) {
  WriteTable("Chinese", R"({"claim_title": "领取", "day_title": "第{0}天"})");
  WriteTable("English", R"({"claim_title": "Claim"})");
  Localization& loc = Localization::Get();
  EXPECT_EQ(loc.language(), "Chinese");
  EXPECT_EQ(loc.Translate("claim_title"), "领取");
  loc.SetLanguage("English");
  EXPECT_EQ(loc.language(), "English");
  EXPECT_EQ(loc.Translate("claim_title"), "Claim");
  loc.SetLanguage("Chinese");
  EXPECT_EQ(loc.Format("day_title", {"3"}), "第3天");
}

TEST_F(LocalizationTest, MissingTermShowsTheKeyAndWarnsOnce) {
  WriteTable("Chinese", R"({"ok_title": "确定"})");
  engine::Log::StartCapture();
  Localization& loc = Localization::Get();
  EXPECT_EQ(loc.Translate("noti_tips7"), "noti_tips7");
  EXPECT_EQ(loc.Translate("noti_tips7"), "noti_tips7");
  EXPECT_EQ(loc.Translate("other"), "other");
  EXPECT_EQ(loc.Format("missing_{0}", {"x"}), "missing_x");
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(Count(log, "warning: missing term: noti_tips7\n"), 1u) << log;
  EXPECT_EQ(Count(log, "warning: missing term: other\n"), 1u) << log;
}

TEST_F(LocalizationTest, BrokenTablesAreLoggedAndTheGameGoesOn) {
  WriteTable("Chinese", R"({"good": "好", "number": 5, "list": ["a"]})");
  WriteTable("English", R"(["not", "an", "object"])");
  WriteTable("Broken", R"({"unclosed": )");
  Localization& loc = Localization::Get();

  engine::Log::StartCapture();
  EXPECT_EQ(loc.Translate("good"), "好");
  EXPECT_EQ(loc.Translate("number"), "number");
  std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("error: localization table Brevo/Localization/Chinese: term number is not a text"),
            std::string::npos)
      << log;

  for (const char* language : {"English", "Broken", "Klingon"}) {
    engine::Log::StartCapture();
    loc.SetLanguage(language);
    EXPECT_EQ(loc.Translate("good"), "good") << language;
    EXPECT_EQ(loc.Translate("good"), "good") << language;
    log = engine::Log::StopCapture();
    EXPECT_EQ(Count(log, "error: "), 1u) << language << ": " << log;  // loaded once, not per lookup
  }
}

TEST(LocalizationFormatTest, PlaceholdersAndMalformedFormats) {
  engine::Engine e;
  const struct {
    const char* text;
    std::vector<std::string> args;
    const char* expected;
    bool error;
  } cases[] = {
      {"看视频领取{0}-{1}倍", {"2", "5"}, "看视频领取2-5倍", false},
      {"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again", false},
      {"no placeholders", {"unused"}, "no placeholders", false},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten", false},
      {"{{0}} is literal, {0} is not", {"x"}, "{0} is literal, x is not", false},
      {"", {}, "", false},
      {"unclosed {0", {"x"}, "unclosed {0", true},
      {"{0} then unclosed {", {"x"}, "x then unclosed {", true},
      {"{name} stays", {"x"}, "{name} stays", true},
      {"{} stays", {"x"}, "{} stays", true},
      {"{-1} stays", {"x"}, "{-1} stays", true},
      {"{0:N2} stays", {"x"}, "{0:N2} stays", true},
      {"{2} is out of range, {0} is fine", {"x"}, "{2} is out of range, x is fine", true},
      {"{99999999999999999999}", {"x"}, "{99999999999999999999}", true},
      {"lone } brace", {}, "lone } brace", true},
  };
  for (const auto& c : cases) {
    engine::Log::StartCapture();
    EXPECT_EQ(Localization::FormatText(c.text, c.args), c.expected) << c.text;
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(log.find("error: ") != std::string::npos, c.error) << c.text << ": " << log;
    if (c.error) {
      EXPECT_NE(log.find(c.text), std::string::npos) << log;  // the log names the text
    }
  }
}

// The tables that ship with the game.
class ShippedTablesTest : public EngineTest {
 protected:
  static nlohmann::ordered_json Table(const std::string& language) {
    auto json = engine::Resources::LoadJson("Brevo/Localization/" + language);
    return json && json->is_object() ? *json : nlohmann::ordered_json::object();
  }
  static std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
      found.insert(it->str());
    }
    return found;
  }
};

TEST_F(ShippedTablesTest, BothLanguagesHaveTheSameTermsAndPlaceholders) {
  const auto chinese = Table("Chinese");
  const auto english = Table("English");
  ASSERT_FALSE(chinese.empty());
  std::set<std::string> chineseKeys;
  std::set<std::string> englishKeys;
  for (const auto& [k, v] : chinese.items()) chineseKeys.insert(k);
  for (const auto& [k, v] : english.items()) englishKeys.insert(k);
  EXPECT_EQ(chineseKeys, englishKeys);

  for (const auto& [term, zh] : chinese.items()) {
    if (!english.contains(term)) continue;
    const auto& en = english[term];
    ASSERT_TRUE(zh.is_string() && en.is_string()) << term;
    EXPECT_FALSE(zh.get<std::string>().empty()) << term;
    EXPECT_FALSE(en.get<std::string>().empty()) << term;
    EXPECT_EQ(Placeholders(zh.get<std::string>()), Placeholders(en.get<std::string>())) << term;
    EXPECT_NE(zh.get<std::string>(), term) << "untranslated: " << term;
  }
}

TEST_F(ShippedTablesTest, EveryTermTheGameAsksForIsThereInBothLanguages) {
  std::vector<std::string> terms = {
      "app_name",         "claim_title",      "multi_claim_title", "ok_title",         "all_completed",
      "skin_expire_tips", "forever_title",    "limit_skin_title",  "free_title",       "get_limit_skin",
      "open_title",       "day_title",        "watch_ads_double",  "watch_ads_win_gifts", "feed_back_title",
      "feed_back_content", "left_help",       "right_help",        "malvict_title",    "arnolt_title",
      "fruits_title",     "kindral_name",
  };
  for (int i = 1; i <= 6; ++i) terms.push_back("noti_tips" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) terms.push_back("newbie_" + std::to_string(i));

  for (const char* language : {"Chinese", "English"}) {
    engine::Log::StartCapture();
    Localization::Get().SetLanguage(language);
    for (const auto& term : terms) EXPECT_NE(Localization::Get().Translate(term), term) << language << " " << term;
    EXPECT_EQ(engine::Log::StopCapture(), "") << language;
  }
  // The formats the game fills.
  Localization::Get().SetLanguage("Chinese");
  EXPECT_EQ(Localization::Get().Format("day_title", {"7"}), "第7天");
  Localization::Get().SetLanguage("English");
  EXPECT_EQ(Localization::Get().Format("multi_claim_title", {"2", "5"}), "Watch & claim x2-x5");
}

}  // namespace

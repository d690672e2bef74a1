// The language of the whole program as a player starts it: the locale, --lang and the pick kept
// in the store from an earlier run.
#include "engine/core/Engine.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevo::test::TempDir;

// A headless start in that data folder under that locale (LANG alone speaks), never reaching
// outside this machine; the information lines show which language it took.
brevo::test::ProcessResult Start(const TempDir& data, const std::string& lang, const std::vector<std::string>& extra) {
  std::vector<std::string> args{BREVO_EXE, "--headless", "--frames", "120", "--verbose", "--data-dir",
                                data.path().string(), "--server-config-url",
                                "http://127.0.0.1:9/union_malvict/game.html"};
  args.insert(args.end(), extra.begin(), extra.end());
  return brevo::test::RunProcess(args, {"LC_ALL=", "LC_MESSAGES=", "LANG=" + lang});
}

TEST(Language, TheLocaleChoosesAndLangOverridesIt) {
  struct Case {
    const char* lang;
    std::vector<std::string> options;
    const char* language;
  };
  const Case cases[] = {{"zh_CN.UTF-8", {}, "Chinese"},
                        {"en_US.UTF-8", {}, "English"},
                        {"de_DE.UTF-8", {}, "English"},
                        {"zh_CN.UTF-8", {"--lang", "en"}, "English"},
                        {"en_US.UTF-8", {"--lang", "zh"}, "Chinese"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + (c.options.empty() ? "" : " --lang " + c.options[1]));
    TempDir data;
    const auto r = Start(data, c.lang, c.options);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(std::string("language: ") + c.language), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("missing term"), std::string::npos) << "every text on the way has its words\n" << r.output;
  }
}

// The pick of the settings is in the store: the next start speaks it whatever the locale, and a
// run with --lang leaves it as it was.
TEST(Language, TheStoredPickWinsAtTheNextStartAndLangIsNotStored) {
  TempDir data;
  {
    engine::Engine engine;
    engine::KeyValueStore& store = engine::KeyValueStore::Get();
    ASSERT_TRUE(store.Open(data.file("store.db")));
    store.SetString("language", "English");
    store.Close();
  }
  auto r = Start(data, "zh_CN.UTF-8", {});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("language: English"), std::string::npos) << r.output;

  r = Start(data, "en_US.UTF-8", {"--lang", "zh"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("language: Chinese"), std::string::npos) << r.output;
  r = Start(data, "zh_CN.UTF-8", {});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("language: English"), std::string::npos) << "the pick is still the stored one\n" << r.output;
}

TEST(Language, LangIsListedAndAnotherValueIsRefused) {
  const auto help = brevo::test::RunProcess({BREVO_EXE, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--lang"), std::string::npos) << help.output;
  const auto bad = brevo::test::RunProcess({BREVO_EXE, "--headless", "--frames", "1", "--lang", "fr"});
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_NE(bad.output.find("--lang"), std::string::npos) << bad.output;
}

}  // namespace

#include "game/services/LanguageChoice.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Localization.hpp"
#include "game/frame/AppState.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace brevo::test {
namespace {

// The locale variables as the test found them, put back afterwards: the cases set their own.
class LanguageChoiceTest : public EngineTest {
 protected:
  static constexpr const char* LOCALE_VARIABLES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : LOCALE_VARIABLES) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    ASSERT_TRUE(engine::KeyValueStore::Get().Open(dataDir().file("store.db")));
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(LOCALE_VARIABLES[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(LOCALE_VARIABLES[i]);
      }
    }
    engine::KeyValueStore::Get().Close();
    EngineTest::TearDown();
  }
  // Only LANG speaks: the two that would win over it are unset.
  static void SetLang(const char* value) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    if (value) {
      setenv("LANG", value, 1);
    } else {
      unsetenv("LANG");
    }
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LanguageChoiceTest, WithNothingChosenTheGameSpeaksTheLocalesLanguage) {
  struct Case {
    const char* lang;
    const char* language;
  };
  const Case cases[] = {{"zh_CN.UTF-8", "Chinese"}, {"zh_TW.UTF-8", "Chinese"}, {"zh", "Chinese"},
                        {"zh_HK", "Chinese"},       {"en_US.UTF-8", "English"}, {"en_GB", "English"},
                        {"de_DE.UTF-8", "English"}, {"ja_JP.UTF-8", "English"}, {"C", "English"},
                        {"POSIX", "English"},       {"C.UTF-8", "English"},     {"", "English"},
                        {nullptr, "English"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "(unset)");
    SetLang(c.lang);
    EXPECT_EQ(LanguageChoice::StartLanguage(), c.language);
    LanguageChoice::ApplyStartLanguage();
    EXPECT_EQ(engine::Localization::Get().language(), c.language);
  }
  setenv("LANG", "en_US.UTF-8", 1);
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  EXPECT_EQ(LanguageChoice::StartLanguage(), "Chinese") << "LC_ALL wins over LANG";
}

TEST_F(LanguageChoiceTest, TheCommandLineWinsOverTheStoredPickWhichWinsOverTheLocale) {
  struct Case {
    const char* name;
    const char* lang;
    const char* option;  // as --lang spells it; "" for none
    const char* stored;  // nullptr for no stored pick
    const char* language;
  };
  const Case cases[] = {
      {"locale alone", "zh_CN.UTF-8", "", nullptr, "Chinese"},
      {"stored English over a Chinese locale", "zh_CN.UTF-8", "", "English", "English"},
      {"stored Chinese over an English locale", "en_US.UTF-8", "", "Chinese", "Chinese"},
      {"--lang en over a stored Chinese", "zh_CN.UTF-8", "en", "Chinese", "English"},
      {"--lang zh over an English locale", "en_US.UTF-8", "zh", nullptr, "Chinese"},
      {"a broken stored value follows the locale", "zh_CN.UTF-8", "", "Klingon", "Chinese"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLang(c.lang);
    engine::KeyValueStore& store = engine::KeyValueStore::Get();
    store.DeleteKey(LanguageChoice::LANGUAGE_KEY);
    if (c.stored) store.SetString(LanguageChoice::LANGUAGE_KEY, c.stored);
    AppState::Instance()->language = LanguageChoice::LanguageOfOption(c.option);
    EXPECT_EQ(LanguageChoice::StartLanguage(), c.language);
  }
  EXPECT_EQ(LanguageChoice::LanguageOfOption("fr"), "");
}

TEST_F(LanguageChoiceTest, ThePickIsStoredAndWinsAtTheNextStart) {
  SetLang("zh_CN.UTF-8");
  LanguageChoice::ApplyStartLanguage();
  ASSERT_EQ(engine::Localization::Get().language(), "Chinese");
  LanguageChoice::Choose("English");
  EXPECT_EQ(engine::Localization::Get().language(), "English") << "shown at once";
  // The next start: the store read back from its file, the locale still Chinese.
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  store.Close();
  engine::Localization::Get().SetLanguage("Chinese");
  ASSERT_TRUE(store.Open(dataDir().file("store.db")));
  LanguageChoice::ApplyStartLanguage();
  EXPECT_EQ(engine::Localization::Get().language(), "English");
  EXPECT_EQ(store.GetString(LanguageChoice::LANGUAGE_KEY), "English");
}

}  // namespace
}  // namespace brevo::test

#include "engine/platform/Device.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brevo::test::EngineTest;
using engine::Device;

// Sets locale variables for one test and puts the old values back.
class LocaleEnv {
 public:
  LocaleEnv() {
    for (const char* name : NAMES) {
      const char* v = std::getenv(name);
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  ~LocaleEnv() {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
      if (saved_[i]) setenv(NAMES[i], saved_[i]->c_str(), 1);
      else unsetenv(NAMES[i]);
    }
  }
  void Set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  static constexpr std::array<const char*, 3> NAMES = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

using DeviceTest = EngineTest;

TEST_F(DeviceTest, MemoryMatchesTheKernelsMemTotal) {
  std::ifstream in("/proc/meminfo");
  std::stringstream text;
  text << in.rdbuf();
  const int fromProc = Device::ParseMemInfoMB(text.str());
  ASSERT_GT(fromProc, 0);
  // sysconf and MemTotal count the same physical pages (MemTotal leaves out what the kernel keeps).
  const int reported = Device::SystemMemoryMB();
  EXPECT_GE(reported, fromProc);
  EXPECT_LE(reported, fromProc + fromProc / 10 + 64);
}

TEST_F(DeviceTest, MemInfoParsing) {
  const struct {
    const char* text;
    int mb;
  } cases[] = {
      {"MemTotal:       16384000 kB\nMemFree:  1 kB\n", 16000},
      {"MemFree:  2048 kB\nMemTotal:\t2097152 kB\n", 2048},
      {"SwapMemTotal: 99999 kB\nMemTotal: 1024 kB\n", 1},  // only a key at a line start counts
      {"MemFree: 100 kB\n", 0},
      {"MemTotal: kB\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Device::ParseMemInfoMB(c.text), c.mb) << c.text;
}

TEST(DeviceEngineTest, OverridesAndScreenSizeLastUntilClearedOrANewEngine) {
  const int real = [] {
    engine::Engine e;
    return Device::SystemMemoryMB();
  }();
  ASSERT_NE(real, 2048);
  {
    engine::Engine first;
    Device::OverrideMemoryMB(2048);
    EXPECT_EQ(Device::SystemMemoryMB(), 2048);
    Device::OverrideMemoryMB(std::nullopt);
    EXPECT_EQ(Device::SystemMemoryMB(), real);
    Device::OverrideMemoryMB(1000);
    Device::OverrideLanguage("Klingon");
    Device::SetScreenSize(1080, 1920);
  }
  engine::Engine second;
  EXPECT_EQ(Device::SystemMemoryMB(), real);
  EXPECT_NE(Device::SystemLanguage(), "Klingon");
  EXPECT_EQ(Device::ScreenWidth(), 540);
}

TEST_F(DeviceTest, ScreenSizeDefaultsToPortraitPhoneUntilTheWindowReports) {
  EXPECT_EQ(Device::ScreenWidth(), 540);
  EXPECT_EQ(Device::ScreenHeight(), 960);
  Device::SetScreenSize(1080, 2340);
  EXPECT_EQ(Device::ScreenWidth(), 1080);
  EXPECT_EQ(Device::ScreenHeight(), 2340);
  Device::SetScreenSize(0, 100);  // a minimised window reports nonsense; keep the last size
  EXPECT_EQ(Device::ScreenWidth(), 1080);
}

TEST_F(DeviceTest, LanguageFollowsTheLocaleVariablesInPrecedenceOrder) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", "Chinese"},
      {nullptr, nullptr, "zh_TW", "Chinese"},
      {nullptr, nullptr, "en_US.UTF-8", "English"},
      {nullptr, nullptr, nullptr, "English"},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "Chinese"},
      {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", "English"},
      {"zh_HK.UTF-8", nullptr, "de_DE", "Chinese"},
      {"", nullptr, "zh_CN", "Chinese"},  // an empty variable does not count
      {nullptr, nullptr, "z", "English"},
  };
  for (const auto& c : cases) {
    LocaleEnv env;
    if (c.lcAll) env.Set("LC_ALL", c.lcAll);
    if (c.lcMessages) env.Set("LC_MESSAGES", c.lcMessages);
    if (c.lang) env.Set("LANG", c.lang);
    EXPECT_EQ(Device::SystemLanguage(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST_F(DeviceTest, LanguageOverride) {
  LocaleEnv env;
  env.Set("LANG", "en_US.UTF-8");
  Device::OverrideLanguage("Chinese");
  EXPECT_EQ(Device::SystemLanguage(), "Chinese");
  Device::OverrideLanguage(std::nullopt);
  EXPECT_EQ(Device::SystemLanguage(), "English");
}

}  // namespace

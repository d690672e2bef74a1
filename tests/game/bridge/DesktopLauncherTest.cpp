#include "game/bridge/DesktopLauncher.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

TEST(DesktopLauncher, PercentEncodingKeepsOnlyUnreservedCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"a+b=c&d?e#f", "a%2Bb%3Dc%26d%3Fe%23f"},
      {"100%", "100%25"},
      {"\"'`$;|<>", "%22%27%60%24%3B%7C%3C%3E"},
      {"\r\n", "%0D%0A"},
      {"é", "%C3%A9"},
      {std::string("a\0b", 3), "a%00b"},
      {"\xff", "%FF"},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(DesktopLauncher::PercentEncode(text), encoded) << text;
  }
  EXPECT_EQ(DesktopLauncher::PercentEncode("a@b", "@"), "a@b");
  EXPECT_EQ(DesktopLauncher::PercentEncode(std::string("\0", 1), std::string("\0", 1)), "%00");
}

TEST(DesktopLauncher, MailtoCarriesAddressSubjectAndBodyEncoded) {
  EXPECT_EQ(DesktopLauncher::MailtoUrl("me@example.org", "Hello there", "a&b=c\nd"),
            "mailto:me@example.org?subject=Hello%20there&body=a%26b%3Dc%0Ad");
  // Text that tries to add headers or recipients stays inside its own field.
  EXPECT_EQ(DesktopLauncher::MailtoUrl("x@y.z?cc=evil@w.v", "s&bcc=evil@w.v", ""),
            "mailto:x@y.z%3Fcc%3Devil@w.v?subject=s%26bcc%3Devil%40w.v&body=");
}

TEST(DesktopLauncher, OpensThroughTheOpenerWithOneUrlArgument) {
  std::vector<std::vector<std::string>> started;
  DesktopLauncher launcher([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  EXPECT_TRUE(launcher.SendEmail("a@b.c", "s p", "-x"));
  EXPECT_TRUE(launcher.OpenUrl("market://details?id=x"));
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", "mailto:a@b.c?subject=s%20p&body=-x"},
                                                             {"xdg-open", "market://details?id=x"}}));
}

TEST(DesktopLauncher, AFailedStartIsReported) {
  engine::Log::StartCapture();
  DesktopLauncher launcher([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(launcher.OpenUrl("market://details?id=x"));
  EXPECT_TRUE(engine::Log::Captured("DesktopSdk could not start xdg-open for market://details?id=x"));
  engine::Log::StopCapture();
}

TEST(DesktopLauncher, SpawnReportsAProgramThatDoesNotExist) {
  EXPECT_FALSE(DesktopLauncher::SpawnDetached({"brevo-no-such-program-4711", "x"}));
  EXPECT_FALSE(DesktopLauncher::SpawnDetached({}));
  EXPECT_TRUE(DesktopLauncher::SpawnDetached({"true"}));
}

}  // namespace
}  // namespace brevo::test

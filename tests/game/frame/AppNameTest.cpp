/*
 * Checks how app values map to text: AppPrefix gives "Sorbenne" for Kindral although its member
 * name stays "Kindral", None has an empty prefix but the member name "None", and the casts of 21
 * and -7 give empty text instead of failing.
 */
#include "game/frame/AppName.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using AppNameTest = test::EngineTest;

TEST_F(AppNameTest, PrefixesOfTheFamily) {
  const std::vector<std::pair<AppName, std::string>> cases = {
      {AppName::None, ""},           {AppName::Taverly, "Taverly"}, {AppName::Strevik, "Strevik"},
      {AppName::Brevo, "Brevo"},     {AppName::Kindral, "Sorbenne"}, {AppName::Zintar, "Zintar"},
      {static_cast<AppName>(21), ""}, {static_cast<AppName>(-7), ""}};
  for (const auto& [app, prefix] : cases) {
    EXPECT_EQ(AppPrefix(app), prefix) << static_cast<int>(app);
  }
  EXPECT_EQ(AppMemberName(AppName::Kindral), "Kindral");
  EXPECT_EQ(AppMemberName(AppName::None), "None");
  EXPECT_EQ(AppMemberName(static_cast<AppName>(21)), "");
}

}  // namespace
}  // namespace brevo

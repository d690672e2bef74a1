#include "game/frame/AppName.hpp"

#include "game/frame/AppConstant.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using AppNameTest = test::EngineTest;
using AppConstantTest = test::EngineTest;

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

TEST_F(AppConstantTest, ResetRestoresTheStartValues) {
  AppConstant::GamePrefix = "Brevo/";
  AppConstant::ScenePrefix = "Brevo_";
  AppConstant::CurrentGameName = "Brevo";
  AppConstant::DefaultAdsInterval = 12;
  AppConstant::IsUnion = true;
  AppConstant::ResetForTests();
  EXPECT_EQ(AppConstant::GamePrefix, "Zintar/");
  EXPECT_EQ(AppConstant::ScenePrefix, "Zintar_");
  EXPECT_EQ(AppConstant::CurrentGameName, "Zintar");
  EXPECT_EQ(AppConstant::DefaultAdsInterval, 30);
  EXPECT_EQ(AppConstant::LongAdsInterval, 50);
  EXPECT_FALSE(AppConstant::IsUnion);
  EXPECT_NE(AppConstant::UnionAdsUrl.find("union_malvict/game.html"), std::string::npos);
}

}  // namespace
}  // namespace brevo

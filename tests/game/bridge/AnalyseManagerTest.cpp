#include "game/bridge/AnalyseManager.hpp"

#include "engine/core/Log.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AppsMan.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

using AnalyseManagerTest = BridgeTest;

struct JsonCase {
  const char* name;
  AnalyticsParams params;
  std::string json;
};

TEST(AnalyseManagerJson, ParametersBecomeOneCompactObjectOfStringsInInsertionOrder) {
  const std::vector<JsonCase> cases = {
      {"none", {}, "{}"},
      {"one", {{"level", "3"}}, R"({"level":"3"})"},
      {"order kept, not sorted", {{"name", "pass"}, {"game", "Brevo"}}, R"({"name":"pass","game":"Brevo"})"},
      {"numbers stay strings", {{"level-3", "42"}}, R"({"level-3":"42"})"},
      {"quotes and backslashes", {{"na\"me", R"(a "b" \c)"}}, R"({"na\"me":"a \"b\" \\c"})"},
      {"control characters", {{"k", "line1\nline2\t\x01"}}, R"({"k":"line1\nline2\t\u0001"})"},
      {"non-ASCII kept as UTF-8", {{"name", "钻石 × 2"}}, "{\"name\":\"钻石 × 2\"}"},
      {"empty strings", {{"", ""}}, R"({"":""})"},
      {"a repeated key keeps its place and takes the last value", {{"a", "1"}, {"b", "2"}, {"a", "3"}},
       R"({"a":"3","b":"2"})"},
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnalyseManager::ParamsToJson(c.params), c.json);
  }
}

TEST(AnalyseManagerJson, AnyTextYieldsValidJsonThatReadsBackToTheSameText) {
  const AnalyticsParams params = {
      {"name", "multi_claim\"}, {\"x\":\"y"}, {"emoji", "🎁"}, {"game", "Brevo\\"}, {"nul", std::string("a\0b", 3)}};
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(AnalyseManager::ParamsToJson(params));
  ASSERT_TRUE(parsed.is_object());
  ASSERT_EQ(parsed.size(), params.size());
  std::size_t i = 0;
  for (const auto& [key, value] : parsed.items()) {
    EXPECT_EQ(key, params[i].first);
    EXPECT_EQ(value.get<std::string>(), params[i].second);
    ++i;
  }
}

TEST(AnalyseManagerJson, InvalidUtf8IsReplacedInsteadOfBreakingTheText) {
  const std::string json = AnalyseManager::ParamsToJson({{"name", "bad\xff\xfe end"}});
  const auto parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["name"].get<std::string>(), "bad\xEF\xBF\xBD\xEF\xBF\xBD end");
}

TEST_F(AnalyseManagerTest, EventNameCarriesTheScenePrefixBeforeAndAfterTheGameIsSelected) {
  using K = SdkCall::Kind;
  AnalyseManager* analytics = AnalyseManager::Instance();
  analytics->TrackEvent("LevelPass", {{"level", "3"}});
  EXPECT_EQ(sdk->calls(), (std::vector<SdkCall>{{K::Void, "trackEvent", {"Zintar_LevelPass", R"({"level":"3"})"}}}));

  AppsMan::Instance()->SelectApp(AppName::Brevo);
  sdk->ClearCalls();
  analytics->TrackEvent("LevelPass", {{"level", "4"}});
  analytics->TrackEvent("Common_EnterGame", {{"name", "Brevo"}}, true);
  analytics->TrackEvent("Wheel");
  EXPECT_EQ(sdk->calls(), (std::vector<SdkCall>{
                              {K::Void, "trackEvent", {"Brevo_LevelPass", R"({"level":"4"})"}},
                              {K::Void, "trackEvent", {"Common_EnterGame", R"({"name":"Brevo"})"}},
                              {K::Void, "trackEvent", {"Brevo_Wheel", "{}"}},
                          }));
}

TEST_F(AnalyseManagerTest, EachEventIsLoggedAsSent) {
  AppState::Instance()->ScenePrefix = "Brevo_";
  AnalyseManager::Instance()->TrackEvent("WatchRVSource", {{"name", "revive"}, {"game", "Brevo"}});
  EXPECT_TRUE(engine::Log::Captured(R"(trackEvent:Brevo_WatchRVSource,param:{"name":"revive","game":"Brevo"})"));
  AnalyseManager::Instance()->TrackEvent("ZPlayOther", true);
  EXPECT_TRUE(engine::Log::Captured("trackEvent:ZPlayOther,param:{}"));
}

TEST_F(AnalyseManagerTest, LoginEventCallsTrackLoginWithoutArguments) {
  AnalyseManager::Instance()->TrackLoginEvent();
  EXPECT_EQ(sdk->calls(), (std::vector<SdkCall>{{SdkCall::Kind::Void, "trackLogin", {}}}));
}

}  // namespace
}  // namespace brevo::test

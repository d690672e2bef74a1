// The server configuration fetched over real HTTP from a local server.
#include "game/frame/AppState.hpp"
#include "game/services/AppsMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/ServerCfg.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestHttpServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace brevo::test {
namespace {

constexpr const char* PATH = "/union_malvict/game.html";

// Each case routes an answer for PATH, requests the configuration, runs frames until the request
// has ended, and then reads AppState, AppsMan and the log. The capture begins at the end of SetUp,
// so set-up messages do not count as results.
class AppsManServerCfgTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Kept before it is overwritten, because the placeholder test needs the built-in address
    // again.
    savedUrl = AppState::Instance()->UnionAdsUrl;
    ASSERT_TRUE(server.listening());
    AppState::Instance()->UnionAdsUrl = server.Url(PATH);
    // Short enough for the silent-server case; a local answer takes milliseconds.
    engine::HttpClient::Get().SetTimeouts(300, 300);
    // Gives the ad places and the interval table their starting values, 30 s by default and 50 s
    // for the long games, which the unchanged checks compare against.
    AdsManager::Instance()->Init(AppState::Instance()->DefaultAdsInterval);
    AppsMan::Instance()->UpdateAdsInterval();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    EngineTest::TearDown();
  }

  // Finished requests are delivered by frames, so waiting alone would not end the loop. With 1500
  // rounds of at least 10 ms it gives up after 15 seconds or more. The ASSERT returns from this
  // helper only; the calling test carries on.
  void RequestAndWait() {
    AppsMan::Instance()->RequestServerCfg();
    for (int i = 0; i < 1500 && engine::HttpClient::Get().InFlight() > 0; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(engine::HttpClient::Get().InFlight(), 0u);
  }

  // Checks both AppState and the interval table, since the table is filled separately and could
  // drift on its own. The is_union key must be absent, not just 0. The text passed in names the
  // case in a failure.
  void ExpectIntervalsUnchanged(const std::string& what) {
    EXPECT_EQ(AppState::Instance()->DefaultAdsInterval, 30) << what;
    EXPECT_EQ(AppState::Instance()->LongAdsInterval, 50) << what;
    EXPECT_EQ(AppsMan::Instance()->GetAdsInterval(AppName::Brevo), 30) << what;
    EXPECT_EQ(AppsMan::Instance()->GetAdsInterval(AppName::Olbrant), 50) << what;
    EXPECT_FALSE(AppState::Instance()->IsUnion) << what;
    EXPECT_FALSE(engine::KeyValueStore::Get().HasKey("is_union")) << what;
  }

  TestHttpServer server;
  std::string savedUrl;
};

TEST_F(AppsManServerCfgTest, GoodAnswerChangesIntervalsAndFlags) {
  const std::string body = R"({"longInterval":60,"shortInterval":20,"union3":true,"noUnion3":true})";
  server.Route(PATH, Answer(200, body));

  // The wait is written out instead of using RequestAndWait, because the log has to be checked
  // between the request and the first frame.
  AppsMan::Instance()->RequestServerCfg();
  EXPECT_TRUE(engine::Log::Captured("RequestServerCfg"));
  EXPECT_FALSE(engine::Log::Captured("Server Response:")) << "the answer must wait for a frame";
  for (int i = 0; i < 1500 && engine::HttpClient::Get().InFlight() > 0; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  EXPECT_TRUE(engine::Log::Captured("Server Response:" + body));
  EXPECT_EQ(AppState::Instance()->DefaultAdsInterval, 20);
  EXPECT_EQ(AppState::Instance()->LongAdsInterval, 60);
  EXPECT_EQ(AppsMan::Instance()->GetAdsInterval(AppName::Brevo), 20);
  EXPECT_EQ(AppsMan::Instance()->GetAdsInterval(AppName::Kindral), 20);
  EXPECT_EQ(AppsMan::Instance()->GetAdsInterval(AppName::Olbrant), 60);
  // Both flags arrive as true; IsUnion is also expected in the store, as 1 under is_union.
  EXPECT_TRUE(AppState::Instance()->IsUnion);
  EXPECT_TRUE(AppState::Instance()->NoUnion);
  EXPECT_EQ(engine::KeyValueStore::Get().GetInt("is_union", 0), 1);

  // The ads manager hears of the new interval only with the next selection.
  EXPECT_EQ(AdsManager::Instance()->adPlaces().begin()->second.interval, 30000);
  AppsMan::Instance()->SelectApp(AppName::Brevo);
  // AppState and the table hold seconds, an ad place holds milliseconds: 20 becomes 20000 when
  // SelectApp passes it on.
  EXPECT_EQ(AdsManager::Instance()->adPlaces().begin()->second.interval, 20000);
}

TEST_F(AppsManServerCfgTest, ZeroAndMissingMembersKeepTheIntervals) {
  // Three situations in one answer: shortInterval is 0, longInterval and union3 are missing, and
  // noUnion3 is explicitly false.
  server.Route(PATH, Answer(200, R"({"shortInterval":0,"noUnion3":false})"));
  RequestAndWait();
  ExpectIntervalsUnchanged("zero");
  EXPECT_FALSE(AppState::Instance()->NoUnion);
}

TEST_F(AppsManServerCfgTest, EveryFailureLeavesTheIntervalsUnchanged) {
  const std::string good = R"({"longInterval":60,"shortInterval":20,"union3":true})";
  // With no answer coming, this request can end only through the short timeouts from SetUp.
  TestHttpResponse silent;
  silent.neverAnswer = true;
  // Several bodies carry a usable 20 on purpose. If the parser kept members read before the text
  // breaks off, or the status 500 or the size were ignored, the interval would move from 30 to 20
  // and the check would notice.
  const struct {
    const char* name;
    TestHttpResponse response;
  } cases[] = {
      {"malformed JSON", Answer(200, R"({"shortInterval":20,"longInterval":)")},
      {"not an object", Answer(200, "[20,60]")},
      {"html page", Answer(200, "<html><body>maintenance</body></html>", "text/html")},
      {"server error", Answer(500, good)},
      {"oversized", Answer(200, R"({"shortInterval":20,"pad":")" + std::string(70000, 'x') + "\"}")},
      {"silent server", silent},
      {"out of range", Answer(200, R"({"shortInterval":-5,"longInterval":86400000})")},
      {"wrong types", Answer(200, R"({"shortInterval":"20","longInterval":20.5,"union3":"yes"})")},
  };
  for (const auto& c : cases) {
    server.Route(PATH, c.response);
    // Starts a new capture for each case, so that a response line from the case before cannot
    // satisfy the check.
    engine::Log::StartCapture();
    RequestAndWait();
    EXPECT_TRUE(engine::Log::Captured("Server Response:")) << c.name;
    ExpectIntervalsUnchanged(c.name);
  }
}

// Only an answer that says it is JSON is read: a JSON body served as a page or as text is what a
// captive portal or a misrouted host sends, not the configuration.
TEST_F(AppsManServerCfgTest, OnlyAnAnswerSentAsJsonIsRead) {
  const std::string good = R"({"longInterval":60,"shortInterval":20})";
  // The media type is matched without regard to case and parameters such as charset are ignored,
  // but it has to match in full: application/jsonp begins with the right text and is still
  // refused. An empty type is refused as well.
  const struct {
    const char* contentType;
    bool read;
  } cases[] = {
      {"application/json", true},
      {"application/json; charset=utf-8", true},
      {"Application/JSON;charset=UTF-8", true},
      {"text/html", false},
      {"text/plain; charset=utf-8", false},
      {"application/jsonp", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentType);
    // A case that was read leaves 20 and 60 behind, so the starting values go back first. The
    // table needs its own UpdateAdsInterval, as it does not follow AppState by itself.
    AppState::Instance()->DefaultAdsInterval = 30;
    AppState::Instance()->LongAdsInterval = 50;
    AppsMan::Instance()->UpdateAdsInterval();
    server.Route(PATH, Answer(200, good, c.contentType));
    engine::Log::StartCapture();
    RequestAndWait();
    if (c.read) {
      EXPECT_EQ(AppState::Instance()->DefaultAdsInterval, 20);
      EXPECT_EQ(AppsMan::Instance()->GetAdsInterval(AppName::Olbrant), 60);
    } else {
      ExpectIntervalsUnchanged(c.contentType);
      // The message calls StopCapture to print the whole log; gtest evaluates it only when the
      // check fails.
      EXPECT_TRUE(engine::Log::Captured("Server Response:answer is not JSON (content type")) << engine::Log::StopCapture();
    }
  }
}

// The floor sits in one place, ServerCfg; what the server asked for and what was applied are logged.
TEST_F(AppsManServerCfgTest, IntervalsBelowTheFloorAreRaisedToItAndLogged) {
  // Taken from ServerCfg so the test follows a changed floor. The short interval of 1 lies below
  // it, while the long one sits exactly on it to test the boundary.
  const int floor = ServerCfg::MIN_INTERVAL_SECONDS;
  server.Route(PATH, Answer(200, R"({"shortInterval":1,"longInterval":)" + std::to_string(floor) + "}"));
  RequestAndWait();
  EXPECT_EQ(AppState::Instance()->DefaultAdsInterval, floor);
  EXPECT_EQ(AppState::Instance()->LongAdsInterval, floor);
  EXPECT_EQ(AppsMan::Instance()->GetAdsInterval(AppName::Brevo), floor);
  EXPECT_TRUE(engine::Log::Captured("Server config raises shortInterval 1 to the floor of " + std::to_string(floor) + " s"));
  EXPECT_FALSE(engine::Log::Captured("raises longInterval")) << "an interval at the floor is kept as it is";
}

TEST_F(AppsManServerCfgTest, ADeeplyNestedAnswerIsIgnoredWithItsDepthInTheLog) {
  // A valid object with good intervals, made unusable only by the nesting of one member.
  const std::string deep = R"({"shortInterval":20,"longInterval":60,"pad":)" + std::string(20000, '[') +
                           std::string(20000, ']') + "}";
  // The brackets nest 20000 levels, far past 64. At about 40,000 characters the text is still
  // shorter than the 70,000 of the oversized case, and the expected log line shows that depth is
  // what stopped it.
  server.Route(PATH, Answer(200, deep));
  RequestAndWait();
  EXPECT_TRUE(engine::Log::Captured("Server config unreadable (JSON nested deeper than 64 levels)"));
  ExpectIntervalsUnchanged("deep answer");
}

// The failure table shows that these values change nothing; this test adds that each refused
// member gets its own log message.
TEST_F(AppsManServerCfgTest, OutOfRangeValuesAreNamedInTheLog) {
  server.Route(PATH, Answer(200, R"({"shortInterval":-5,"longInterval":86400000})"));
  RequestAndWait();
  EXPECT_TRUE(engine::Log::Captured("Server config ignores shortInterval"));
  EXPECT_TRUE(engine::Log::Captured("Server config ignores longInterval"));
}

TEST_F(AppsManServerCfgTest, AnswerCannotForgeLogLines) {
  // The body holds real line breaks, while the expected text is a raw string in which \n is a
  // backslash and a letter. The log must therefore show the breaks as escapes, and the forged text
  // must not start a line of its own.
  server.Route(PATH, Answer(200, "{\"shortInterval\":20}\n\r\nerror: forged"));
  RequestAndWait();
  EXPECT_TRUE(engine::Log::Captured(R"(Server Response:{"shortInterval":20}\n\r\nerror: forged)"));
  EXPECT_FALSE(engine::Log::Captured("\nerror: forged"));
}

TEST_F(AppsManServerCfgTest, PlaceholderAddressSendsNoRequest) {
  const std::string builtIn = savedUrl;
  // Besides the built-in address, the variants try a host in mixed case with a port, and a host
  // with user info in front and a trailing dot, so a plain text comparison of the address would
  // not be enough.
  for (const std::string& url : {builtIn, std::string("http://CONFIG.Brevo.Example:8080/union_malvict/game.html"),
                                 std::string("https://user@example./union_malvict/game.html")}) {
    AppState::Instance()->UnionAdsUrl = url;
    engine::Log::StartCapture();
    AppsMan::Instance()->RequestServerCfg();
    // Checked before a frame runs, so a request that started and quickly ended could not slip by;
    // the two frames after it would bring out a late one.
    EXPECT_EQ(engine::HttpClient::Get().InFlight(), 0u) << url;
    Frames(2);
    EXPECT_FALSE(engine::Log::Captured("HTTP request")) << url;
    EXPECT_FALSE(engine::Log::Captured("Server Response:")) << url;
    ExpectIntervalsUnchanged(url);
  }
}

TEST_F(AppsManServerCfgTest, NothingListeningIsAFailureToo) {
  // The temporary server is destroyed when the lambda returns, which leaves a well-formed local
  // address with nobody behind it.
  AppState::Instance()->UnionAdsUrl = [] {
    TestHttpServer gone;
    return gone.Url(PATH);
  }();
  RequestAndWait();
  // A failed connection is logged under the same heading as a received answer.
  EXPECT_TRUE(engine::Log::Captured("Server Response:"));
  ExpectIntervalsUnchanged("refused");
}

}  // namespace
}  // namespace brevo::test

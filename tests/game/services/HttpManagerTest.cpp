#include "game/services/HttpManager.hpp"

#include "engine/core/Time.hpp"
#include "engine/platform/HttpClient.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestHttpServer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace brevo::test {
namespace {

struct Call {
  bool ok;
  std::string text;
};

class HttpManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(server.listening());
  }
  void PumpUntilIdle() {
    for (int i = 0; i < 1500 && engine::HttpClient::Get().InFlight() > 0; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(engine::HttpClient::Get().InFlight(), 0u);
  }
  HttpManager::Action Recorder(std::vector<Call>& calls) {
    return [&calls](bool ok, const std::string& text) { calls.push_back({ok, text}); };
  }

  TestHttpServer server;
};

TEST_F(HttpManagerTest, GetAnswersOnTheMainThreadInALaterFrame) {
  server.Route("/game.html", Answer(200, R"({"shortInterval":20})"));
  Frames(1);
  const auto frame = engine::Time::frameCount();
  std::vector<Call> calls;
  std::int64_t calledIn = -1;
  std::thread::id calledOn;
  HttpManager::Instance()->DoGet(server.Url("/game.html"), [&](bool ok, const std::string& text) {
    calls.push_back({ok, text});
    calledIn = engine::Time::frameCount();
    calledOn = std::this_thread::get_id();
  });
  EXPECT_TRUE(calls.empty()) << "the action ran inside DoGet";
  EXPECT_EQ(HttpManager::Instance()->httpGetUrl, server.Url("/game.html"));
  PumpUntilIdle();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].ok);
  EXPECT_EQ(calls[0].text, R"({"shortInterval":20})");
  EXPECT_GT(calledIn, frame);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(HttpManagerTest, ErrorStatusGivesFalseWithTheErrorText) {
  server.Route("/game.html", Answer(500, R"({"shortInterval":20})"));
  std::vector<Call> calls;
  HttpManager::Instance()->DoGet(server.Url("/game.html"), Recorder(calls));
  PumpUntilIdle();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].ok);
  EXPECT_NE(calls[0].text.find("500"), std::string::npos) << calls[0].text;
  EXPECT_EQ(calls[0].text.find("shortInterval"), std::string::npos) << "the error body is not an answer";
}

// One request at a time: the action stored last hears every answer.
TEST_F(HttpManagerTest, TheLastActionReceivesBothAnswers) {
  server.Route("/a", Answer(200, "A", "text/plain"));
  server.Route("/b", Answer(200, "B", "text/plain"));
  std::vector<Call> first, second;
  HttpManager::Instance()->DoGet(server.Url("/a"), Recorder(first));
  HttpManager::Instance()->DoGet(server.Url("/b"), Recorder(second));
  PumpUntilIdle();
  EXPECT_TRUE(first.empty());
  ASSERT_EQ(second.size(), 2u);
  std::vector<std::string> bodies = {second[0].text, second[1].text};
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string>{"A", "B"}));
}

TEST_F(HttpManagerTest, NoActionMeansNothingIsCalled) {
  server.Route("/a", Answer(200, "A", "text/plain"));
  HttpManager::Instance()->DoGet(server.Url("/a"), nullptr);
  PumpUntilIdle();
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpManagerTest, PostSendsTheFieldsInKeyOrderAsAForm) {
  server.Route("/post", Answer(200, "ok", "text/plain"));
  std::vector<Call> calls;
  HttpManager::Instance()->DoPost(server.Url("/post"), {{"zeta", "last"}, {"alpha", "a b&c"}, {"mid", "\xE7\x8C\x95"}},
                                  Recorder(calls));
  PumpUntilIdle();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].ok);
  EXPECT_EQ(HttpManager::Instance()->ps.size(), 3u);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "alpha=a%20b%26c&mid=%E7%8C%95&zeta=last");
  ASSERT_TRUE(requests[0].headers.count("content-type"));
  EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
}

}  // namespace
}  // namespace brevo::test

#include "engine/platform/HttpClient.hpp"

#include "engine/core/Time.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestHttpServer.hpp"
#include "tests/support/TestHttpsServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace brevo::test {
namespace {

using engine::HttpClient;
using engine::HttpResult;

constexpr int MAX_WAIT_FRAMES = 1500;  // with 10 ms sleeps: far beyond any local answer

class HttpClientTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(server.listening());
  }

  // Frames until every request has completed (bounded).
  void PumpUntilIdle() {
    for (int i = 0; i < MAX_WAIT_FRAMES && HttpClient::Get().InFlight() > 0; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(HttpClient::Get().InFlight(), 0u) << "requests still waiting after the bounded wait";
  }

  // Sends a GET and returns its one result; fails the test when it completed more than once.
  HttpResult Fetch(const std::string& url) {
    auto calls = std::make_shared<int>(0);
    auto result = std::make_shared<HttpResult>();
    HttpClient::Get().SendGet(url, [calls, result](const HttpResult& r) {
      ++*calls;
      *result = r;
    });
    PumpUntilIdle();
    EXPECT_EQ(*calls, 1);
    return *result;
  }

  TestHttpServer server;
};

TEST_F(HttpClientTest, CompletesOnTheMainThreadInALaterFrame) {
  server.Route("/cfg", Answer(200, R"({"shortInterval":20})"));
  const auto mainThread = std::this_thread::get_id();
  Frames(2);
  const auto sentInFrame = engine::Time::frameCount();

  bool called = false;
  std::thread::id calledOn;
  std::int64_t calledInFrame = -1;
  HttpResult got;
  HttpClient::Get().SendGet(server.Url("/cfg"), [&](const HttpResult& r) {
    called = true;
    calledOn = std::this_thread::get_id();
    calledInFrame = engine::Time::frameCount();
    got = r;
  });
  EXPECT_FALSE(called) << "the completion ran inside SendGet";

  // Even once the answer is in, nothing runs until a frame delivers it.
  for (int i = 0; i < MAX_WAIT_FRAMES && server.RequestCount() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(called);

  PumpUntilIdle();
  ASSERT_TRUE(called);
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_GT(calledInFrame, sentInFrame);
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, R"({"shortInterval":20})");
  EXPECT_EQ(got.contentType, "application/json");
}

TEST_F(HttpClientTest, AnswerOfExactlyTheLimitIsAccepted) {
  const std::string body(HttpClient::MAX_BODY_BYTES, 'a');
  server.Route("/limit", Answer(200, body, "text/plain"));
  TestHttpResponse unsized = Answer(200, body, "text/plain");
  unsized.sendLength = false;
  server.Route("/limit-unsized", unsized);

  for (const char* path : {"/limit", "/limit-unsized"}) {
    const HttpResult r = Fetch(server.Url(path));
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    EXPECT_EQ(r.body.size(), HttpClient::MAX_BODY_BYTES) << path;
  }
}

struct FailureCase {
  const char* name;
  std::string path;  // on the test server, or a whole address when it holds "://"
  TestHttpResponse response;
  long status;  // expected status of the last answer
};

TEST_F(HttpClientTest, FailuresReportAnErrorAndNoBody) {
  const std::string oversized(HttpClient::MAX_BODY_BYTES + 1, 'x');
  TestHttpResponse unsized = Answer(200, oversized, "text/plain");
  unsized.sendLength = false;
  TestHttpResponse toFile = Answer(302, "");
  toFile.headers = {{"Location", "file:///etc/hostname"}};
  TestHttpResponse loop = Answer(302, "");
  loop.headers = {{"Location", "/loop"}};
  const std::string nothingListens = [] {
    TestHttpServer gone;  // a port that was free a moment ago and is closed again
    return gone.Url("/x");
  }();

  const FailureCase cases[] = {
      {"server error", "/err", Answer(500, R"({"shortInterval":20})"), 500},
      {"not found", "/missing", TestHttpResponse(), 404},
      {"oversized with length", "/big", Answer(200, oversized, "text/plain"), 200},
      {"oversized without length", "/big-unsized", unsized, 200},
      {"redirect to a file", "/to-file", toFile, 302},
      {"endless redirects", "/loop", loop, 302},
      {"not http", "file:///etc/hostname", TestHttpResponse(), 0},
      {"nothing listening", nothingListens, TestHttpResponse(), 0},
  };
  for (const auto& c : cases) {
    const bool onServer = c.path.find("://") == std::string::npos;
    if (onServer && c.path != "/missing") server.Route(c.path, c.response);
    const HttpResult r = Fetch(onServer ? server.Url(c.path) : c.path);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
    EXPECT_TRUE(r.body.empty()) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.error;
  }
}

TEST_F(HttpClientTest, OversizedAnswerIsNamedInTheError) {
  server.Route("/big", Answer(200, std::string(HttpClient::MAX_BODY_BYTES * 2, 'x'), "text/plain"));
  const HttpResult r = Fetch(server.Url("/big"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("larger than 65536"), std::string::npos) << r.error;
}

// libcurl gives up on a header line over its own limit as if memory had run out; the caller must
// hear what really happened, for one huge line and for many ordinary ones alike.
TEST_F(HttpClientTest, OversizedHeadersAreNamedInTheError) {
  TestHttpResponse oneLine = Answer(200, "{}");
  oneLine.headers = {{"X-Pad", std::string(200 * 1024, 'h')}};
  TestHttpResponse manyLines = Answer(200, "{}");
  for (int i = 0; i < 40; ++i) manyLines.headers.emplace_back("X-Pad-" + std::to_string(i), std::string(1000, 'h'));
  server.Route("/one-line", oneLine);
  server.Route("/many-lines", manyLines);
  for (const char* path : {"/one-line", "/many-lines"}) {
    const HttpResult r = Fetch(server.Url(path));
    EXPECT_FALSE(r.ok) << path;
    EXPECT_TRUE(r.body.empty()) << path;
    EXPECT_NE(r.error.find("headers larger than 32768 bytes"), std::string::npos) << path << ": " << r.error;
    EXPECT_EQ(r.error.find("memory"), std::string::npos) << path << ": " << r.error;
  }
}

// A request that starts on https is never carried on in the clear, while an http request may move
// up to https and https may move within https. The servers' own certificate is trusted for the
// test; a refused redirect never reaches the plain server.
TEST_F(HttpClientTest, ARedirectNeverLeavesHttpsForPlainHttp) {
  TestHttpsServer tls;
  ASSERT_TRUE(tls.listening());
  HttpClient::Get().SetCaFile(tls.caFile());
  const std::string body = R"({"shortInterval":20})";
  server.Route("/cfg", Answer(200, body));
  tls.Route("/cfg", Answer(200, body));
  auto to = [](const std::string& url) {
    TestHttpResponse r = Answer(302, "");
    r.headers = {{"Location", url}};
    return r;
  };
  tls.Route("/to-https", to(tls.Url("/cfg")));
  tls.Route("/to-http", to(server.Url("/cfg")));
  server.Route("/to-https", to(tls.Url("/cfg")));
  auto plainAnswers = [&] {
    int n = 0;
    for (const auto& request : server.Requests()) n += request.path == "/cfg" ? 1 : 0;
    return n;
  };

  const struct {
    const char* name;
    std::string start;
    bool followed;
  } cases[] = {
      {"https to https", tls.Url("/to-https"), true},
      {"http to https", server.Url("/to-https"), true},
      {"https to http", tls.Url("/to-http"), false},
      {"HTTPS to http", "HTTPS" + tls.Url("/to-http").substr(5), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int plainBefore = plainAnswers();
    const HttpResult r = Fetch(c.start);
    EXPECT_EQ(plainAnswers(), plainBefore) << "nothing in these cases ends on the plain server";
    if (c.followed) {
      EXPECT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.body, body);
      continue;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(r.status, 302);
    EXPECT_NE(r.error.find("redirect from https to a non-https address refused"), std::string::npos) << r.error;
  }
}

TEST_F(HttpClientTest, SilentServerTripsTheTimeOut) {
  TestHttpResponse silent;
  silent.neverAnswer = true;
  server.Route("/slow", silent);
  HttpClient::Get().SetTimeouts(300, 300);
  const HttpResult r = Fetch(server.Url("/slow"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("imeout"), std::string::npos) << r.error;
}

// A run that must come out the same every time: each answer lands in the frame after its
// request, however long the network takes (a quick answer, a failure, a time-out).
TEST_F(HttpClientTest, WaitingForAnswersDeliversEachInTheNextFrame) {
  TestHttpResponse silent;
  silent.neverAnswer = true;
  server.Route("/slow", silent);
  server.Route("/cfg", Answer(200, R"({"shortInterval":20})"));
  HttpClient::Get().SetTimeouts(300, 300);
  HttpClient::Get().SetWaitForAnswers(true);
  struct Case {
    const char* name;
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {"answered", server.Url("/cfg"), true},
      {"timed out", server.Url("/slow"), false},
      {"refused", "http://127.0.0.1:9/cfg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(1);
    const std::int64_t sent = engine::Time::frameCount();
    std::int64_t answeredIn = -1;
    bool ok = !c.ok;
    HttpClient::Get().SendGet(c.url, [&](const HttpResult& r) {
      answeredIn = engine::Time::frameCount();
      ok = r.ok;
    });
    Frames(1);
    EXPECT_EQ(answeredIn, sent + 1);
    EXPECT_EQ(ok, c.ok);
  }
  EXPECT_EQ(HttpClient::Get().InFlight(), 0u);
}

TEST_F(HttpClientTest, ConcurrentRequestsEachGetTheirOwnAnswer) {
  TestHttpResponse silent;
  silent.neverAnswer = true;
  server.Route("/slow", silent);
  server.Route("/a", Answer(200, "A", "text/plain"));
  server.Route("/b", Answer(200, "B", "text/plain"));
  HttpClient::Get().SetTimeouts(300, 300);

  std::string a, b, slow = "pending";
  HttpClient::Get().SendGet(server.Url("/slow"), [&](const HttpResult& r) { slow = r.ok ? "ok" : "failed"; });
  HttpClient::Get().SendGet(server.Url("/a"), [&](const HttpResult& r) { a = r.body; });
  HttpClient::Get().SendGet(server.Url("/b"), [&](const HttpResult& r) { b = r.body; });
  PumpUntilIdle();
  EXPECT_EQ(a, "A");
  EXPECT_EQ(b, "B");
  EXPECT_EQ(slow, "failed");
}

TEST_F(HttpClientTest, RequestsBeyondTheBoundFailWithoutReachingTheServer) {
  TestHttpResponse silent;
  silent.neverAnswer = true;
  server.Route("/slow", silent);
  HttpClient::Get().SetTimeouts(300, 300);
  int failed = 0;
  std::string lastError;
  for (std::size_t i = 0; i < HttpClient::MAX_IN_FLIGHT + 2; ++i) {
    HttpClient::Get().SendGet(server.Url("/slow"), [&](const HttpResult& r) {
      if (!r.ok) ++failed;
      lastError = r.error;
    });
  }
  Frames(1);
  EXPECT_EQ(failed, 2) << "only the two beyond the bound fail at once";
  EXPECT_NE(lastError.find("too many"), std::string::npos) << lastError;
  PumpUntilIdle();
  EXPECT_EQ(failed, static_cast<int>(HttpClient::MAX_IN_FLIGHT + 2));
  EXPECT_LE(server.RequestCount(), HttpClient::MAX_IN_FLIGHT);
}

TEST_F(HttpClientTest, PostSendsTheEncodedFormWithItsContentType) {
  server.Route("/post", Answer(200, "thanks", "text/plain"));
  const engine::HttpForm form = {{"name", "Brevo Run"}, {"a&b", "x=y/\xC3\xBC"}, {"empty", ""}};
  HttpResult got;
  HttpClient::Get().SendPost(server.Url("/post"), form, [&](const HttpResult& r) { got = r; });
  PumpUntilIdle();

  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.body, "thanks");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "name=Brevo%20Run&a%26b=x%3Dy%2F%C3%BC&empty=");
  ASSERT_TRUE(requests[0].headers.count("content-type"));
  EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
}

TEST(HttpClientFormTest, EncodesEveryReservedByte) {
  const struct {
    engine::HttpForm form;
    std::string encoded;
  } cases[] = {
      {{}, ""},
      {{{"k", "v"}}, "k=v"},
      {{{"safe", "AZaz09-._~"}}, "safe=AZaz09-._~"},
      {{{"q", "a b+c%d"}}, "q=a%20b%2Bc%25d"},
      {{{"", "x"}, {"y", ""}}, "=x&y="},
      {{{"nl", "\r\n"}, {"amp", "&="}}, "nl=%0D%0A&amp=%26%3D"},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpClient::EncodeForm(c.form), c.encoded);
}

// Teardown with its own engines: the fixture's engine would outlive the cases.
TEST(HttpClientTeardownTest, NoCompletionRunsAfterTheEngineIsGone) {
  TestHttpServer server;
  ASSERT_TRUE(server.listening());
  TestHttpResponse silent;
  silent.neverAnswer = true;
  server.Route("/slow", silent);
  server.Route("/fast", Answer(200, "done", "text/plain"));

  auto calls = std::make_shared<int>(0);
  {
    engine::Engine engine;
    auto& http = HttpClient::Get();
    http.SendGet(server.Url("/slow"), [calls](const HttpResult&) { ++*calls; });
    http.SendGet(server.Url("/fast"), [calls](const HttpResult&) { ++*calls; });
    // Both reach the server; the fast answer is back on the worker but never delivered.
    for (int i = 0; i < MAX_WAIT_FRAMES && server.RequestCount() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.RequestCount(), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }  // the engine's end cancels the silent request and joins the worker
  EXPECT_EQ(*calls, 0);

  // A new engine starts from a clean client.
  engine::Engine next;
  EXPECT_EQ(HttpClient::Get().InFlight(), 0u);
  next.Tick(1.0f / 60.0f);
  EXPECT_EQ(*calls, 0);
}

}  // namespace
}  // namespace brevo::test

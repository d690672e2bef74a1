#pragma once
// Small HTTP requests (GET, and POST of a URL-encoded form) for the game's server configuration.
//
// Transfers run on one worker thread so that a slow or dead network never stalls a frame. Their
// completions are queued and run on the main thread at the input stage of a later frame, never
// inside SendGet/SendPost. Destroying the engine cancels whatever is still running and drops
// completions not yet delivered: nothing runs after teardown.
//
// Every request is checked the same way: only http and https (redirects included), no redirect
// from https down to plain http, certificates and host names verified, a bounded number of
// redirects, connect and total time-outs, and answers whose body is larger than MAX_BODY_BYTES or
// whose headers are larger than MAX_HEADER_BYTES refused.
#include "engine/core/Engine.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpResult {
  bool ok = false;    // an answer arrived with a status below 400
  long status = 0;    // HTTP status of the last answer; 0 when none arrived
  std::string body;   // the answer's body when ok
  std::string contentType;  // the answer's Content-Type as sent ("" when none)
  std::string error;  // what went wrong when not ok
};

// Form fields in the order they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

class HttpClient : public EngineService, private FrameSystem {
 public:
  using Completion = std::function<void(const HttpResult&)>;
  using RequestId = std::uint64_t;

  static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;
  // All header lines of one answer together; far above what any real server sends.
  static constexpr std::size_t MAX_HEADER_BYTES = 32 * 1024;
  static constexpr long DEFAULT_CONNECT_TIMEOUT_MS = 10000;
  static constexpr long DEFAULT_TOTAL_TIMEOUT_MS = 30000;
  static constexpr long MAX_REDIRECTS = 3;
  // Requests beyond this many undelivered ones fail at once instead of piling up.
  static constexpr std::size_t MAX_IN_FLIGHT = 16;

  // The client of the current engine.
  static HttpClient& Get() { return Engine::Get().Service<HttpClient>(); }

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  RequestId SendGet(const std::string& url, Completion done);
  // The body is the URL-encoded form, sent as "application/x-www-form-urlencoded".
  RequestId SendPost(const std::string& url, const HttpForm& form, Completion done);

  // Applies to requests sent afterwards; values below 1 ms are raised to 1 ms.
  void SetTimeouts(long connectMs, long totalMs);
  long connectTimeoutMs() const { return connectTimeoutMs_; }
  long totalTimeoutMs() const { return totalTimeoutMs_; }

  // Certificates to trust instead of the system's (a bundle shipped with the app, where the
  // platform has none libcurl can find); "" goes back to the system's.
  void SetCaFile(std::string path) { caFile_ = std::move(path); }

  // A run that must come out the same every time (headless, recorded, replayed) cannot let the
  // network decide the frame an answer lands in: with this on, every request is answered at the
  // next frame's input stage, which waits for the transfer (its time-outs bound the wait).
  void SetWaitForAnswers(bool wait) { waitForAnswers_ = wait; }
  // Recording and replay: sees every result just before its completion runs, with the address
  // as logged, and may change it (a replay puts the recorded answer in place of the network's).
  using AnswerTap = std::function<void(const std::string& url, HttpResult& result)>;
  void SetAnswerTap(AnswerTap tap) { answerTap_ = std::move(tap); }

  // Requests whose completion has not run yet.
  std::size_t InFlight() const;

  // "k=v&k2=v2" with every byte outside [A-Za-z0-9-._~] percent-encoded.
  static std::string EncodeForm(const HttpForm& form);

 private:
  struct Worker;
  struct Waiting {
    Completion done;
    std::uint64_t sentInFrame = 0;
    std::string url;
  };

  RequestId Send(const std::string& url, bool post, std::string body, Completion done);
  void FailSoon(RequestId id, std::string error);
  // The address without query, fragment or user information, so that tokens never reach the log.
  static std::string UrlForLog(const std::string& url);
  void Run(Stage stage, float dt) override;

  std::unique_ptr<Worker> worker_;
  std::vector<std::pair<RequestId, Waiting>> waiting_;
  // Results due at the next delivery (early failures, and answers that came in the frame they were sent).
  std::vector<std::pair<RequestId, HttpResult>> ready_;
  RequestId nextId_ = 1;
  std::uint64_t frame_ = 0;
  long connectTimeoutMs_ = DEFAULT_CONNECT_TIMEOUT_MS;
  long totalTimeoutMs_ = DEFAULT_TOTAL_TIMEOUT_MS;
  std::string caFile_;
  bool waitForAnswers_ = false;
  AnswerTap answerTap_;
};

}  // namespace engine

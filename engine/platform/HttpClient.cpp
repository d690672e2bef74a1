#include "engine/platform/HttpClient.hpp"

// The browser build sends its requests through the page (HttpClientFetch.cpp).
#ifndef __EMSCRIPTEN__

#include "engine/core/Log.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace engine {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A request that started on https stays on it: a redirect down to plain http would hand the rest
// of the exchange to anyone on the path.
bool IsHttps(const std::string& url) {
  constexpr std::string_view SCHEME = "https://";
  if (url.size() < SCHEME.size()) return false;
  for (std::size_t i = 0; i < SCHEME.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) return false;
  }
  return true;
}

struct Transfer {
  HttpClient::RequestId id = 0;
  std::string url;
  std::string caFile;
  bool post = false;
  std::string postBody;
  long connectMs = 0;
  long totalMs = 0;

  // Owned by the worker once submitted.
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  // Header bytes of the answer being read (a redirect starts a new one), and whether its header
  // block is still open: libcurl reports an overlong header line as running out of memory.
  std::size_t headerBytes = 0;
  bool inHeaders = false;
  bool headersTooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

// Past the size limit the transfer is aborted rather than buffered: a broken or hostile server
// must not be able to fill memory.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > HttpClient::MAX_BODY_BYTES) {
    t->tooLarge = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (n >= 5 && std::string_view(data, 5) == "HTTP/") t->headerBytes = 0;  // each answer's status line
  t->headerBytes += n;
  if (t->headerBytes > HttpClient::MAX_HEADER_BYTES) {
    t->headersTooLarge = true;
    return 0;
  }
  t->inHeaders = !(n <= 2 && std::string_view(data, n).find_first_not_of("\r\n") == std::string_view::npos);
  return n;
}

bool Configure(Transfer& t) {
  t.easy = curl_easy_init();
  if (!t.easy) return false;
  CURL* h = t.easy;
  curl_easy_setopt(h, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // required on a worker thread
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(t.url) ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, HttpClient::MAX_REDIRECTS);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, t.connectMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, t.totalMs);
  // Already libcurl's defaults; set so that no build or environment can quietly differ.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, t.caFile.c_str());
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::MAX_BODY_BYTES));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &ReadHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(h, CURLOPT_PRIVATE, &t);
  if (t.post) {
    t.headers = curl_slist_append(t.headers, "Content-type: application/x-www-form-urlencoded");
    t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, t.postBody.c_str());
  }
  return true;
}

HttpResult Outcome(const Transfer& t, CURLcode code) {
  HttpResult r;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (t.headersTooLarge || (code == CURLE_OUT_OF_MEMORY && t.inHeaders)) {
    r.error = "answer headers larger than " + std::to_string(HttpClient::MAX_HEADER_BYTES) + " bytes";
  } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "answer larger than " + std::to_string(HttpClient::MAX_BODY_BYTES) + " bytes";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL && IsHttps(t.url) && r.status >= 300 && r.status < 400) {
    r.error = "redirect from https to a non-https address refused";
  } else if (code != CURLE_OK) {
    r.error = curl_easy_strerror(code);
    if (t.errorText[0] != '\0') r.error += std::string(": ") + t.errorText;
  } else if (r.status >= 400) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
    r.body = t.body;
    char* type = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
  }
  return r;
}

}  // namespace

// One thread drives every transfer through a multi handle, so a new request or the engine's
// teardown can wake it at once instead of waiting for a blocking transfer to end.
struct HttpClient::Worker {
  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex mutex;
  std::deque<std::unique_ptr<Transfer>> incoming;
  std::vector<std::pair<RequestId, HttpResult>> finished;
  std::condition_variable finishedChanged;
  bool stop = false;

  Worker() {
    multi = curl_multi_init();
    if (!multi) return;
    try {
      thread = std::thread([this] { Loop(); });
    } catch (const std::system_error& e) {
      Log::Error("HTTP worker thread could not start: {}", e.what());
      curl_multi_cleanup(multi);
      multi = nullptr;
    }
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    if (multi) curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
    if (multi) curl_multi_cleanup(multi);
  }

  bool usable() const { return multi != nullptr; }

  void Submit(std::unique_ptr<Transfer> t) {
    {
      std::lock_guard lock(mutex);
      incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(multi);
  }

  std::vector<std::pair<RequestId, HttpResult>> TakeFinished() {
    std::lock_guard lock(mutex);
    return std::exchange(finished, {});
  }

  void Finish(RequestId id, HttpResult r) {
    {
      std::lock_guard lock(mutex);
      finished.emplace_back(id, std::move(r));
    }
    finishedChanged.notify_all();
  }

  // Blocks until at least one more transfer has finished (the transfers' own time-outs bound it).
  std::vector<std::pair<RequestId, HttpResult>> WaitFinished() {
    std::unique_lock lock(mutex);
    finishedChanged.wait(lock, [this] { return !finished.empty(); });
    return std::exchange(finished, {});
  }

  void Loop() {
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> fresh;
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        fresh.swap(incoming);
      }
      for (auto& t : fresh) Start(std::move(t), active);
      int running = 0;
      curl_multi_perform(multi, &running);
      Collect(active);
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Cancelled: the transfers are dropped without a result.
    for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
  }

  void Start(std::unique_ptr<Transfer> t, std::vector<std::unique_ptr<Transfer>>& active) {
    if (!Configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
      HttpResult r;
      r.error = "could not start the request";
      Finish(t->id, std::move(r));
      return;
    }
    active.push_back(std::move(t));
  }

  void Collect(std::vector<std::unique_ptr<Transfer>>& active) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == msg->easy_handle; });
      if (it == active.end()) continue;
      const CURLcode code = msg->data.result;  // msg is invalid once the handle is removed
      HttpResult r = Outcome(**it, code);
      curl_multi_remove_handle(multi, (*it)->easy);
      Finish((*it)->id, std::move(r));
      active.erase(it);
    }
  }
};

HttpClient::HttpClient() { Engine::Get().AddSystem(Stage::Input, this); }

HttpClient::~HttpClient() {
  worker_.reset();  // joins before the completions it could still produce are dropped
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
}

HttpClient::RequestId HttpClient::Send(const std::string& url, bool post, std::string body, Completion done) {
  const RequestId id = nextId_++;
  waiting_.emplace_back(id, Waiting{std::move(done), frame_, UrlForLog(url)});
  if (url.empty()) {
    FailSoon(id, "empty address");
    return id;
  }
  if (waiting_.size() > MAX_IN_FLIGHT) {
    FailSoon(id, "too many requests in flight");
    return id;
  }
  if (!worker_) {
    InitCurlOnce();
    worker_ = std::make_unique<Worker>();
  }
  if (!worker_->usable()) {
    FailSoon(id, "the HTTP worker could not start");
    return id;
  }
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->url = url;
  t->post = post;
  t->postBody = std::move(body);
  t->connectMs = connectTimeoutMs_;
  t->totalMs = totalTimeoutMs_;
  t->caFile = caFile_;
  worker_->Submit(std::move(t));
  return id;
}

void HttpClient::Run(Stage, float) {
  ++frame_;
  std::vector<std::pair<RequestId, HttpResult>> results = std::exchange(ready_, {});
  if (worker_) {
    for (auto& r : worker_->TakeFinished()) results.push_back(std::move(r));
  }
  if (waitForAnswers_ && worker_) {
    // Every request of an earlier frame is answered now, however long the network takes.
    const auto answered = [&](RequestId id) {
      return std::any_of(results.begin(), results.end(), [id](const auto& r) { return r.first == id; });
    };
    const auto due = [&] {
      return std::any_of(waiting_.begin(), waiting_.end(),
                         [&](const auto& w) { return w.second.sentInFrame < frame_ && !answered(w.first); });
    };
    while (due()) {
      for (auto& r : worker_->WaitFinished()) results.push_back(std::move(r));
    }
  }
  for (auto& [id, result] : results) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [id = id](const auto& w) { return w.first == id; });
    if (it == waiting_.end()) continue;
    if (it->second.sentInFrame >= frame_) {  // never in the frame the request was made
      ready_.emplace_back(id, std::move(result));
      continue;
    }
    Completion done = std::move(it->second.done);
    if (answerTap_) answerTap_(it->second.url, result);
    if (!result.ok) Log::Warn("HTTP request failed: {} ({})", result.error, it->second.url);
    waiting_.erase(it);  // before the call: it may send the next request
    if (done) done(result);
  }
}

}  // namespace engine

#endif

// HttpClient in a web page: the browser's fetch makes the requests (no second thread; the answers
// come back from the page's event loop between frames). The browser follows redirects itself and
// refuses an https page's requests to plain http; the size limits are checked here.
#include "engine/platform/HttpClient.hpp"

#ifdef __EMSCRIPTEN__

#include "engine/core/Log.hpp"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine {
namespace {

bool HasScheme(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// The answer's Content-Type as sent ("" when none).
std::string ContentType(emscripten_fetch_t* f) {
  const std::size_t length = emscripten_fetch_get_response_headers_length(f);
  if (length == 0 || length > HttpClient::MAX_HEADER_BYTES) return "";
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(f, text.data(), text.size());
  std::string out;
  char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
  for (char** p = pairs; p && p[0] && p[1]; p += 2) {
    std::string name = p[0];
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "content-type") {
      out = p[1];
      while (!out.empty() && (out.back() == '\r' || out.back() == ' ')) out.pop_back();
      while (!out.empty() && out.front() == ' ') out.erase(out.begin());
      break;
    }
  }
  if (pairs) emscripten_fetch_free_unpacked_response_headers(pairs);
  return out;
}

}  // namespace

struct HttpClient::Worker {
  struct Request {
    Worker* worker = nullptr;
    RequestId id = 0;
    std::string body;
    const char* headers[3] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  };
  std::vector<std::pair<RequestId, HttpResult>> finished;
  std::vector<std::unique_ptr<Request>> active;
  std::vector<emscripten_fetch_t*> fetches;

  ~Worker() {
    // Cancelled: closing a running fetch calls its error handler, which must not find us.
    for (auto& r : active) r->worker = nullptr;
    for (emscripten_fetch_t* f : std::exchange(fetches, {})) emscripten_fetch_close(f);
  }

  bool usable() const { return true; }

  void Start(RequestId id, const std::string& url, bool post, std::string body, long totalMs) {
    auto request = std::make_unique<Request>();
    request->worker = this;
    request->id = id;
    request->body = std::move(body);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(totalMs);
    attr.userData = request.get();
    attr.onsuccess = &Done;
    attr.onerror = &Done;
    if (post) {
      attr.requestHeaders = request->headers;
      attr.requestData = request->body.data();
      attr.requestDataSize = request->body.size();
    }
    Request* raw = request.get();
    active.push_back(std::move(request));
    if (emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str())) {
      if (raw->worker) fetches.push_back(f);
    }
  }

  static void Done(emscripten_fetch_t* f) {
    auto* request = static_cast<Request*>(f->userData);
    Worker* self = request->worker;
    if (self) {
      HttpResult r;
      r.status = f->status;
      if (f->status == 0) {
        r.error = f->statusText[0] ? f->statusText : "no answer (network error, time-out or refused by the browser)";
      } else if (f->numBytes > HttpClient::MAX_BODY_BYTES) {
        r.error = "answer larger than " + std::to_string(HttpClient::MAX_BODY_BYTES) + " bytes";
      } else if (f->status >= 400) {
        r.error = "HTTP status " + std::to_string(f->status);
      } else {
        r.ok = true;
        r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
        r.contentType = ContentType(f);
      }
      self->finished.emplace_back(request->id, std::move(r));
      self->fetches.erase(std::remove(self->fetches.begin(), self->fetches.end(), f), self->fetches.end());
      self->active.erase(std::remove_if(self->active.begin(), self->active.end(),
                                        [request](const auto& a) { return a.get() == request; }),
                         self->active.end());
    }
    emscripten_fetch_close(f);
  }

  std::vector<std::pair<RequestId, HttpResult>> TakeFinished() { return std::exchange(finished, {}); }
};

HttpClient::HttpClient() { Engine::Get().AddSystem(Stage::Input, this); }

HttpClient::~HttpClient() {
  worker_.reset();
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
}

HttpClient::RequestId HttpClient::Send(const std::string& url, bool post, std::string body, Completion done) {
  const RequestId id = nextId_++;
  waiting_.emplace_back(id, Waiting{std::move(done), frame_, UrlForLog(url)});
  if (url.empty()) {
    FailSoon(id, "empty address");
    return id;
  }
  if (!HasScheme(url)) {
    FailSoon(id, "only http and https addresses are fetched");
    return id;
  }
  if (waiting_.size() > MAX_IN_FLIGHT) {
    FailSoon(id, "too many requests in flight");
    return id;
  }
  if (!worker_) worker_ = std::make_unique<Worker>();
  worker_->Start(id, url, post, std::move(body), totalTimeoutMs_);
  return id;
}

void HttpClient::Run(Stage, float) {
  ++frame_;
  std::vector<std::pair<RequestId, HttpResult>> results = std::exchange(ready_, {});
  if (worker_) {
    for (auto& r : worker_->TakeFinished()) results.push_back(std::move(r));
  }
  for (auto& [id, result] : results) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [id = id](const auto& w) { return w.first == id; });
    if (it == waiting_.end()) continue;
    if (it->second.sentInFrame >= frame_) {
      ready_.emplace_back(id, std::move(result));
      continue;
    }
    Completion done = std::move(it->second.done);
    if (!result.ok) Log::Warn("HTTP request failed: {} ({})", result.error, it->second.url);
    waiting_.erase(it);
    if (done) done(result);
  }
}

}  // namespace engine

#endif

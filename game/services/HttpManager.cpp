#include "game/services/HttpManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/platform/HttpClient.hpp"

#include <algorithm>
#include <cctype>

namespace brevo {
namespace {

// The media type without its parameters, compared as the standard says: case-insensitively.
bool IsJsonType(const std::string& contentType) {
  std::string type = contentType.substr(0, contentType.find(';'));
  const auto first = type.find_first_not_of(" \t");
  const auto last = type.find_last_not_of(" \t");
  type = first == std::string::npos ? "" : type.substr(first, last - first + 1);
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type == "application/json";
}

}  // namespace

void HttpManager::DoGet(const std::string& url, Action action) { Get(url, std::move(action), false); }

void HttpManager::DoGetJson(const std::string& url, Action action) { Get(url, std::move(action), true); }

void HttpManager::Get(const std::string& url, Action action, bool json) {
  httpGetUrl = url;
  httpGetAction = std::move(action);
  engine::Handle<HttpManager> self(this);
  engine::HttpClient::Get().SendGet(url, [self, json](const engine::HttpResult& r) {
    if (HttpManager* m = self.Get()) m->OnCompleted(r, json);
  });
}

void HttpManager::DoPost(const std::string& url, const std::map<std::string, std::string>& localPs, Action action) {
  httpGetUrl = url;
  httpGetAction = std::move(action);
  ps = localPs;
  const engine::HttpForm form(ps.begin(), ps.end());
  engine::Handle<HttpManager> self(this);
  engine::HttpClient::Get().SendPost(url, form, [self](const engine::HttpResult& r) {
    if (HttpManager* m = self.Get()) m->OnCompleted(r, false);
  });
}

void HttpManager::OnCompleted(const engine::HttpResult& result, bool json) {
  if (!httpGetAction) return;
  const Action action = httpGetAction;  // the action may start the next request and replace it
  if (result.ok && json && !IsJsonType(result.contentType)) {
    const std::string type = result.contentType.empty() ? "none" : "\"" + result.contentType.substr(0, 100) + "\"";
    action(false, "answer is not JSON (content type " + type + ")");
    return;
  }
  action(result.ok, result.ok ? result.body : result.error);
}

}  // namespace brevo

#include "game/services/HttpManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/platform/HttpClient.hpp"

namespace brevo {

void HttpManager::DoGet(const std::string& url, Action action) {
  httpGetUrl = url;
  httpGetAction = std::move(action);
  engine::Handle<HttpManager> self(this);
  engine::HttpClient::Get().SendGet(url, [self](const engine::HttpResult& r) {
    if (HttpManager* m = self.Get()) m->OnCompleted(r);
  });
}

void HttpManager::DoPost(const std::string& url, const std::map<std::string, std::string>& localPs, Action action) {
  httpGetUrl = url;
  httpGetAction = std::move(action);
  ps = localPs;
  const engine::HttpForm form(ps.begin(), ps.end());
  engine::Handle<HttpManager> self(this);
  engine::HttpClient::Get().SendPost(url, form, [self](const engine::HttpResult& r) {
    if (HttpManager* m = self.Get()) m->OnCompleted(r);
  });
}

void HttpManager::OnCompleted(const engine::HttpResult& result) {
  if (!httpGetAction) return;
  const Action action = httpGetAction;  // the action may start the next request and replace it
  action(result.ok, result.ok ? result.body : result.error);
}

}  // namespace brevo

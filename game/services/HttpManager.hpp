#pragma once
// The game's minimal HTTP client (the server configuration). One request at a time: a completion
// calls the action stored last, so a second request started before the first completes receives
// both answers. The action runs on the main thread in a later frame, never inside DoGet/DoPost.
#include "game/frame/PersistentSingleton.hpp"

#include <functional>
#include <map>
#include <string>

namespace engine {
struct HttpResult;
}

namespace brevo {

class HttpManager : public PersistentSingleton<HttpManager> {
 public:
  // (true, body) on success; (false, error text) on a network error or an HTTP error status.
  using Action = std::function<void(bool, const std::string&)>;

  void DoGet(const std::string& url, Action action);
  // Posts every entry of localPs, in key order, as a URL-encoded form.
  void DoPost(const std::string& url, const std::map<std::string, std::string>& localPs, Action action);

  std::string httpGetUrl;
  Action httpGetAction;
  std::map<std::string, std::string> ps;

 private:
  void OnCompleted(const engine::HttpResult& result);
};

}  // namespace brevo

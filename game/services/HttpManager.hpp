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
  // DoGet for an answer that must be JSON: one whose Content-Type is not "application/json" (with
  // or without parameters such as charset) is a failure naming the type it had.
  void DoGetJson(const std::string& url, Action action);
  // Posts every entry of localPs, in key order, as a URL-encoded form.
  void DoPost(const std::string& url, const std::map<std::string, std::string>& localPs, Action action);

  std::string httpGetUrl;
  Action httpGetAction;
  std::map<std::string, std::string> ps;

 private:
  void Get(const std::string& url, Action action, bool json);
  void OnCompleted(const engine::HttpResult& result, bool json);
};

}  // namespace brevo

// What HttpClient does the same whichever transport carries its requests (HttpClient.cpp on the
// desktop, HttpClientFetch.cpp in a web page): the request queue's front and the form encoding.
#include "engine/platform/HttpClient.hpp"

#include <algorithm>

namespace engine {

// Both request kinds go through Send, told apart by its flag, and a POST's form is already encoded
// text by then. Failures given to FailSoon wait in ready_ under their request id. UrlForLog stands
// apart and only shortens a URL.
HttpClient::RequestId HttpClient::SendGet(const std::string& url, Completion done) {
  return Send(url, false, {}, std::move(done));
}

HttpClient::RequestId HttpClient::SendPost(const std::string& url, const HttpForm& form, Completion done) {
  return Send(url, true, EncodeForm(form), std::move(done));
}

void HttpClient::SetTimeouts(long connectMs, long totalMs) {
  // Zero and negative limits become 1 ms, so neither stored value is below 1.
  connectTimeoutMs_ = std::max(1L, connectMs);
  totalTimeoutMs_ = std::max(1L, totalMs);
}

std::size_t HttpClient::InFlight() const { return waiting_.size(); }

void HttpClient::FailSoon(RequestId id, std::string error) {
  HttpResult r;
  r.error = std::move(error);
  // Only queues the result; no completion runs inside this call.
  ready_.emplace_back(id, std::move(r));
}

std::string HttpClient::UrlForLog(const std::string& url) {
  std::string out = url.substr(0, url.find_first_of("?#"));
  const auto scheme = out.find("://");
  const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const auto at = out.find('@', hostStart);
  const auto slash = out.find('/', hostStart);
  if (at != std::string::npos && (slash == std::string::npos || at < slash)) out.erase(hostStart, at + 1 - hostStart);
  return out;
}

// application/x-www-form-urlencoded, every byte but the unreserved ones percent-encoded.
std::string HttpClient::EncodeForm(const HttpForm& form) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  auto append = [&](const std::string& s) {
    // Unsigned, so a byte above 127 still gives table indexes 0 to 15. A space becomes %20, not
    // '+'.
    for (unsigned char c : s) {
      const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                              c == '.' || c == '_' || c == '~';
      if (unreserved) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += HEX[c >> 4];
        out += HEX[c & 15];
      }
    }
  };
  for (const auto& [key, value] : form) {
    // Each pair adds at least '=', so out is empty only before the first one, even when its key is
    // empty.
    if (!out.empty()) out += '&';
    append(key);
    out += '=';
    append(value);
  }
  return out;
}

}  // namespace engine

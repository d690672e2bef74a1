#pragma once
// Parsing JSON text from files, the store, the server and the SDK. Every reader goes through
// ParseJson: copying, comparing or walking a document recurses once per nesting level, so a
// document nested deeper than any real one (a hundred thousand "[" in a table) would overflow the
// stack long after parsing succeeded. The depth is checked on the text first, by a linear scan,
// and a document over the cap is refused like any other broken JSON.
#include <cstddef>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Far above the deepest shipped file (levels and templates nest about a dozen levels).
inline constexpr std::size_t MAX_JSON_DEPTH = 64;

struct JsonDepthScan {
  std::size_t depth = 0;  // the deepest nesting seen, at most limit + 1
  std::size_t byte = 0;   // where the first bracket over the limit is, when depth > limit
};

// The nesting depth of the text, counting "[" and "{" outside strings (escapes inside strings are
// skipped). Stops at the first bracket past `limit`. The text need not be valid JSON.
JsonDepthScan ScanJsonDepth(std::string_view text, std::size_t limit = MAX_JSON_DEPTH);

// The error text for a document over the cap, or nothing when it is within it.
std::optional<std::string> JsonDepthProblem(std::string_view text, std::size_t limit = MAX_JSON_DEPTH);

// Parses the text after the depth check. Throws nlohmann::json::parse_error for text that is not
// JSON or nests deeper than MAX_JSON_DEPTH, so callers handle both as the broken input they are.
template <class J = nlohmann::json>
J ParseJson(std::string_view text) {
  if (auto problem = JsonDepthProblem(text)) {
    throw nlohmann::json::parse_error::create(101, ScanJsonDepth(text).byte, *problem, nullptr);
  }
  return J::parse(text);
}

// The whole stream as text, for ParseJson.
std::string ReadAllText(std::istream& in);

}  // namespace engine

/*
 * Measures bracket nesting in raw JSON text with a counter instead of recursion, so hostile depth
 * costs no stack, and words the refusal when a limit is passed.
 */
#include "engine/core/JsonText.hpp"

#include <fmt/format.h>
#include <sstream>

namespace engine {

JsonDepthScan ScanJsonDepth(std::string_view text, std::size_t limit) {
  JsonDepthScan scan;
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character, a quote included, is never a delimiter
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        ++depth;
        if (depth > scan.depth) scan.depth = depth;
        if (depth > limit) {
          // One-based position: "[[[" with limit 2 stops at i = 2 and gives byte 3, depth 3.
          scan.byte = i + 1;
          return scan;
        }
        break;
      case ']':
      case '}':
        // A stray closer is ignored, as the unsigned depth would wrap below zero.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return scan;
}

std::optional<std::string> JsonDepthProblem(std::string_view text, std::size_t limit) {
  const JsonDepthScan scan = ScanJsonDepth(text, limit);
  if (scan.depth <= limit) return std::nullopt;
  return fmt::format("JSON nested deeper than {} levels", limit);
}

std::string ReadAllText(std::istream& in) {
  std::ostringstream text;
  // Reads from the stream's current position, not from its start.
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine

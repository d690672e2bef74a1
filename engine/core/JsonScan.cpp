#include "engine/core/JsonScan.hpp"

#include <bit>
#include <cstring>

namespace engine::json_scan {
namespace {

bool InRange(const char* p, unsigned char low, unsigned char high) {
  const auto c = static_cast<unsigned char>(*p);
  return c >= low && c <= high;
}

}  // namespace

const char* SkipSpaces(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t SPACES = 0x2020202020202020ull;
    while (end - p >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, sizeof word);
      const std::uint64_t differ = word ^ SPACES;
      if (differ != 0) return p + std::countr_zero(differ) / 8;
      p += 8;
    }
  }
  while (p != end && *p == ' ') ++p;
  return p;
}

const char* SkipPlainStringBytes(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGH = 0x8080808080808080ull;
    // A byte's high bit set for each byte that is zero, below 0x20, or 0x80 and above; a flag may
    // also be set above a byte truly flagged, never below the first one, which is all that is used.
    const auto zero = [](std::uint64_t v) { return (v - ONES) & ~v & HIGH; };
    while (end - p >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, sizeof word);
      const std::uint64_t stop = zero(word ^ (ONES * '"')) | zero(word ^ (ONES * '\\')) |
                                 ((word - ONES * 0x20) & ~word & HIGH) | (word & HIGH);
      if (stop != 0) return p + std::countr_zero(stop) / 8;
      p += 8;
    }
  }
  while (p != end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
    ++p;
  }
  return p;
}

std::size_t Utf8SequenceLength(const char* p, const char* end) {
  const auto c = static_cast<unsigned char>(*p);
  const std::size_t left = static_cast<std::size_t>(end - p);
  // The second byte's range by the first; the bytes after it are 80..BF.
  unsigned char low = 0x80, high = 0xBF;
  std::size_t n = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;   // no overlong forms
    if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (left < n || !InRange(p + 1, low, high)) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (!InRange(p + i, 0x80, 0xBF)) return 0;
  }
  return n;
}

Number ReadNumber(const char* first, const char* last, bool negative, bool fraction) {
  Number n;
  if (!fraction) {
    // An integer too large for 64 bits is read as a double, as the general parser does.
    if (negative) {
      const auto [end, ec] = std::from_chars(first, last, n.integer);
      if (ec == std::errc() && end == last) {
        n.kind = Number::Kind::Integer;
        return n;
      }
    } else {
      const auto [end, ec] = std::from_chars(first, last, n.unsignedInteger);
      if (ec == std::errc() && end == last) {
        n.kind = Number::Kind::Unsigned;
        return n;
      }
    }
  }
  n.kind = Number::Kind::Float;
  const auto [end, ec] = std::from_chars(first, last, n.floating);
  if (ec != std::errc() || end != last) {
    // Out of a double's range: strtod gives the infinity or the zero that the general parser sees.
    const std::string token(first, last);
    n.floating = std::strtod(token.c_str(), nullptr);
  }
  return n;
}

}  // namespace engine::json_scan

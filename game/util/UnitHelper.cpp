#include "game/util/UnitHelper.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>

namespace brevo {
namespace {

// Shortest text that reads back as the same double, never in exponent form (the values shown here
// stay far below the size where that would matter).
std::string ShortestText(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

}  // namespace

std::string UnitHelper::AddThousandsCommas(const std::string& text) {
  static const std::regex groups(R"(\B(?=(\d{3})+(?!\d)))");
  return std::regex_replace(text, groups, ",");
}

std::string UnitHelper::GetExponentialNum(const BigInteger& num, bool shortStr) {
  // Negative numbers are written as their magnitude with the sign in front.
  if (num.IsNegative()) return "-" + GetExponentialNum(-num, shortStr);
  const std::string t = num.ToString();
  int length = static_cast<int>(t.size());
  const std::size_t kept = std::min<std::size_t>(shortStr ? 5 : 4, t.size());
  std::string mantissa = t.substr(0, 1);
  if (kept > 1) mantissa += "." + t.substr(1, kept - 1);
  double a = 0.0;
  std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), a);
  if (shortStr) {
    length -= 1;
  } else {
    a *= 1000.0;
    length -= 4;
  }
  a *= std::pow(10.0, length % 3);
  a = std::nearbyint(a * 100.0) / 100.0;  // the default rounding mode rounds halves to even
  std::string text = ShortestText(a);
  if (!shortStr) text = AddThousandsCommas(text);
  return text + GetUnitName(length / 3);
}

std::string UnitHelper::GetUnitName(int unitIndex) {
  if (unitIndex < 0) return "";  // only numbers below a thousand get here; they carry no unit
  if (unitIndex < static_cast<int>(UNIT_NAME.size())) return UNIT_NAME[static_cast<std::size_t>(unitIndex)];
  return GetABC(unitIndex - 4);
}

std::string UnitHelper::GetABC(int num) {
  std::string letters;
  for (long v = static_cast<long>(num) + 26; v > 0; v /= 26) {
    long r = v % 26;
    if (r == 0) {
      r = 26;
      v -= 1;
    }
    letters.push_back(static_cast<char>(r + 64));
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

}  // namespace brevo

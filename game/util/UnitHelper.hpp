#pragma once
// Large numbers as short text with unit suffixes: "1,234K", "12.34K", "1.23M", then letter units
// ("AA", "AB", ...) past trillions.
#include "game/frame/PersistentSingleton.hpp"
#include "game/util/BigInteger.hpp"

#include <array>
#include <string>

namespace brevo {

class UnitHelper : public PersistentSingleton<UnitHelper> {
 public:
  // Suffixes of the thousand groups 0 to 4.
  static constexpr std::array<const char*, 5> UNIT_NAME = {"", "K", "M", "B", "T"};

  // Four significant digits with thousands commas (shortStr false) or three or four digits with
  // up to two decimals (shortStr true), followed by the unit of the number's thousand group.
  static std::string GetExponentialNum(const BigInteger& num, bool shortStr);
  static std::string GetUnitName(int unitIndex);
  // Letter units for unit indexes 5 and above: 1 gives "AA", 26 "AZ", 27 "BA".
  static std::string GetABC(int num);

  // A "," before every group of three digits counted from the right of each run of digits.
  static std::string AddThousandsCommas(const std::string& text);
};

}  // namespace brevo

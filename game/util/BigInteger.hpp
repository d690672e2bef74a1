#pragma once
// A signed decimal integer of any size, for counters that outgrow 64 bits (diamond totals shown
// with unit suffixes). Only what the number texts need: construction, text, comparison and the
// three basic operations.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevo {

class BigInteger {
 public:
  BigInteger() = default;
  BigInteger(std::int64_t value);  // NOLINT: implicit so that plain counters pass where a BigInteger is taken

  // Optional sign followed by decimal digits; anything else is logged and gives nothing.
  static std::optional<BigInteger> Parse(std::string_view text);

  std::string ToString() const;
  bool IsZero() const { return limbs_.empty(); }
  bool IsNegative() const { return negative_; }

  BigInteger operator-() const;
  friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
  friend bool operator==(const BigInteger& a, const BigInteger& b) = default;
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b);

 private:
  using Limbs = std::vector<std::uint32_t>;  // base 10^9, least significant first; empty is zero
  static constexpr std::uint32_t BASE = 1'000'000'000u;

  static int CompareMagnitude(const Limbs& a, const Limbs& b);
  static Limbs AddMagnitude(const Limbs& a, const Limbs& b);
  static Limbs SubtractMagnitude(const Limbs& larger, const Limbs& smaller);
  static Limbs MultiplyMagnitude(const Limbs& a, const Limbs& b);
  static BigInteger Make(bool negative, Limbs limbs);
  static void Trim(Limbs& limbs);

  bool negative_ = false;
  Limbs limbs_;
};

}  // namespace brevo

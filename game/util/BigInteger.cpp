#include "game/util/BigInteger.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>

namespace brevo {

BigInteger::BigInteger(std::int64_t value) {
  negative_ = value < 0;
  // Through unsigned arithmetic so that the most negative value has a magnitude too.
  std::uint64_t magnitude = negative_ ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
  while (magnitude > 0) {
    limbs_.push_back(static_cast<std::uint32_t>(magnitude % BASE));
    magnitude /= BASE;
  }
}

std::optional<BigInteger> BigInteger::Parse(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    engine::Log::Warn("BigInteger: not a decimal integer: \"{}\"", text);
    return std::nullopt;
  }
  Limbs limbs;
  // Nine digits at a time from the right.
  for (std::size_t end = digits.size(); end > 0;) {
    const std::size_t begin = end >= 9 ? end - 9 : 0;
    std::uint32_t limb = 0;
    for (std::size_t i = begin; i < end; ++i) limb = limb * 10u + static_cast<std::uint32_t>(digits[i] - '0');
    limbs.push_back(limb);
    end = begin;
  }
  return Make(negative, std::move(limbs));
}

std::string BigInteger::ToString() const {
  if (limbs_.empty()) return "0";
  std::string out = negative_ ? "-" : "";
  out += std::to_string(limbs_.back());
  for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs_[i]);
    out.append(9 - part.size(), '0');
    out += part;
  }
  return out;
}

BigInteger BigInteger::operator-() const { return Make(!negative_, limbs_); }

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
  if (a.negative_ == b.negative_) return BigInteger::Make(a.negative_, BigInteger::AddMagnitude(a.limbs_, b.limbs_));
  const int cmp = BigInteger::CompareMagnitude(a.limbs_, b.limbs_);
  if (cmp == 0) return BigInteger();
  if (cmp > 0) return BigInteger::Make(a.negative_, BigInteger::SubtractMagnitude(a.limbs_, b.limbs_));
  return BigInteger::Make(b.negative_, BigInteger::SubtractMagnitude(b.limbs_, a.limbs_));
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) { return a + (-b); }

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
  return BigInteger::Make(a.negative_ != b.negative_, BigInteger::MultiplyMagnitude(a.limbs_, b.limbs_));
}

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
  if (a.negative_ != b.negative_) return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  int cmp = BigInteger::CompareMagnitude(a.limbs_, b.limbs_);
  if (a.negative_) cmp = -cmp;
  return cmp <=> 0;
}

int BigInteger::CompareMagnitude(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

BigInteger::Limbs BigInteger::AddMagnitude(const Limbs& a, const Limbs& b) {
  Limbs out;
  out.reserve(std::max(a.size(), b.size()) + 1);
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::uint32_t sum = carry;
    if (i < a.size()) sum += a[i];
    if (i < b.size()) sum += b[i];
    carry = sum >= BASE ? 1u : 0u;
    out.push_back(sum - carry * BASE);
  }
  if (carry) out.push_back(carry);
  return out;
}

BigInteger::Limbs BigInteger::SubtractMagnitude(const Limbs& larger, const Limbs& smaller) {
  Limbs out = larger;
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::int64_t v = static_cast<std::int64_t>(out[i]) - borrow - (i < smaller.size() ? smaller[i] : 0);
    borrow = v < 0 ? 1 : 0;
    out[i] = static_cast<std::uint32_t>(v + borrow * BASE);
  }
  Trim(out);
  return out;
}

BigInteger::Limbs BigInteger::MultiplyMagnitude(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  std::vector<std::uint64_t> acc(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::uint64_t cur = acc[i + j] + static_cast<std::uint64_t>(a[i]) * b[j] + carry;
      acc[i + j] = cur % BASE;
      carry = cur / BASE;
    }
    for (std::size_t k = i + b.size(); carry; ++k) {
      const std::uint64_t cur = acc[k] + carry;
      acc[k] = cur % BASE;
      carry = cur / BASE;
    }
  }
  Limbs out(acc.begin(), acc.end());
  Trim(out);
  return out;
}

BigInteger BigInteger::Make(bool negative, Limbs limbs) {
  Trim(limbs);
  BigInteger r;
  r.limbs_ = std::move(limbs);
  r.negative_ = negative && !r.limbs_.empty();  // no negative zero
  return r;
}

void BigInteger::Trim(Limbs& limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

}  // namespace brevo

#include "game/util/BigInteger.hpp"

#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace brevo {
namespace {

using BigIntegerTest = test::EngineTest;

BigInteger Big(const char* text) {
  auto v = BigInteger::Parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v.value_or(BigInteger());
}

TEST_F(BigIntegerTest, TextRoundTripsAcrossLimbBoundaries) {
  for (const char* text : {"0", "7", "999999999", "1000000000", "-1000000001", "123456789012345678901234567890",
                           "100000000000000000000000000000000000000"}) {
    EXPECT_EQ(Big(text).ToString(), text);
  }
  EXPECT_EQ(Big("+0042").ToString(), "42");
  EXPECT_EQ(Big("-0").ToString(), "0");
}

TEST_F(BigIntegerTest, Int64ExtremesKeepTheirValue) {
  EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
  EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::max()).ToString(), "9223372036854775807");
  EXPECT_EQ(BigInteger(-5).ToString(), "-5");
}

TEST_F(BigIntegerTest, ArithmeticCarriesAndBorrowsBetweenLimbs) {
  EXPECT_EQ((Big("999999999999999999") + BigInteger(1)).ToString(), "1000000000000000000");
  EXPECT_EQ((Big("1000000000000000000") - BigInteger(1)).ToString(), "999999999999999999");
  EXPECT_EQ((BigInteger(5) - BigInteger(12)).ToString(), "-7");
  EXPECT_EQ((BigInteger(-5) + BigInteger(5)).ToString(), "0");
  const BigInteger e20 = Big("100000000000000000000");
  EXPECT_EQ((e20 * e20).ToString(), "1" + std::string(40, '0'));
  EXPECT_EQ((Big("-123456789123456789") * BigInteger(1000)).ToString(), "-123456789123456789000");
  EXPECT_EQ((BigInteger(std::numeric_limits<std::int64_t>::max()) * BigInteger(2)).ToString(),
            "18446744073709551614");
}

TEST_F(BigIntegerTest, OrdersBySignThenMagnitude) {
  EXPECT_LT(BigInteger(-10), BigInteger(-9));
  EXPECT_LT(BigInteger(-1), BigInteger(0));
  EXPECT_LT(BigInteger(999999999), Big("1000000000"));
  EXPECT_GT(Big("-1"), Big("-100000000000000000000"));
  EXPECT_EQ(Big("0"), Big("-0"));
  EXPECT_EQ(BigInteger(1000000), Big("1000000"));
}

TEST_F(BigIntegerTest, NonDecimalTextIsRefusedWithAWarning) {
  for (const char* text : {"", "-", "12a", "1.5", " 12", "0x10"}) {
    engine::Log::StartCapture();
    EXPECT_FALSE(BigInteger::Parse(text).has_value()) << '"' << text << '"';
    const std::string log = engine::Log::StopCapture();
    EXPECT_NE(log.find("warning: BigInteger: not a decimal integer"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace brevo

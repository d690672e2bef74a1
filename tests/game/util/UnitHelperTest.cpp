#include "game/util/UnitHelper.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using UnitHelperTest = test::EngineTest;

TEST_F(UnitHelperTest, UnitNamesRunThroughSuffixesThenLetterPairs) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}, {5, "AA"}, {6, "AB"}, {30, "AZ"}, {31, "BA"}, {680, "ZZ"}};
  for (const auto& [index, name] : cases) EXPECT_EQ(UnitHelper::GetUnitName(index), name) << "unit " << index;
}

TEST_F(UnitHelperTest, LetterUnitsCarryLikeABase26CounterWithoutZero) {
  EXPECT_EQ(UnitHelper::GetABC(1), "AA");
  EXPECT_EQ(UnitHelper::GetABC(26), "AZ");
  EXPECT_EQ(UnitHelper::GetABC(27), "BA");
  // Past ZZ (676) comes AAA.
  EXPECT_EQ(UnitHelper::GetABC(26 * 26 + 1), "AAA");
}

TEST_F(UnitHelperTest, ExponentialTextKeepsFourOrFiveLeadingDigits) {
  struct Case {
    const char* number;
    bool shortStr;
    const char* text;
  };
  const Case cases[] = {
      {"1234567", false, "1,234K"},
      {"12345678", false, "12,340K"},
      {"12345", true, "12.34K"},
      {"1234567", true, "1.23M"},
      {"99999", true, "100K"},        // 99.999 rounds up into the next hundred
      {"15555", true, "15.56K"},
      {"999999999", true, "999.99M"},
      {"1000000000000000000", false, "1,000AA"},
      {"123456789012345678901234567890", false, "123,400AD"},
      {"123456789012345678901234567890", true, "123.45AE"},
  };
  for (const Case& c : cases) {
    const auto num = BigInteger::Parse(c.number);
    ASSERT_TRUE(num.has_value());
    EXPECT_EQ(UnitHelper::GetExponentialNum(*num, c.shortStr), c.text) << c.number << " short=" << c.shortStr;
  }
}

TEST_F(UnitHelperTest, ThousandsCommasGoIntoEveryRunOfDigits) {
  EXPECT_EQ(UnitHelper::AddThousandsCommas("123456"), "123,456");
  EXPECT_EQ(UnitHelper::AddThousandsCommas("-1234567"), "-1,234,567");
  EXPECT_EQ(UnitHelper::AddThousandsCommas("999"), "999");
  EXPECT_EQ(UnitHelper::AddThousandsCommas("1000"), "1,000");
}

}  // namespace
}  // namespace brevo

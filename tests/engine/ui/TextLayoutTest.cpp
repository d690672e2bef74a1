#include "engine/ui/TextLayout.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

// Every character (byte or CJK character) is 10 px wide.
float Width(const std::string& s) { return 10.0f * static_cast<float>(engine::TextLayout::Characters(s).size()); }

struct BreakCase {
  const char* what;
  std::string text;
  float width;
  std::vector<std::string> lines;
};

class TextLayoutTest : public ::testing::TestWithParam<BreakCase> {};

const BreakCase BREAKS[] = {
    {"fits", "claim now", 200, {"claim now"}},
    {"between_words", "watch a video", 80, {"watch a", "video"}},
    {"long_word_by_letters", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
    {"chinese_anywhere", "更多奖励更高长度", 40, {"更多奖励", "更高长度"}},
    {"mixed", "X2 更多奖励", 50, {"X2 更多", "奖励"}},
    {"newlines_kept", "one\ntwo", 0, {"one", "two"}},
    {"no_wrap", "a very long line", 0, {"a very long line"}},
};

TEST_P(TextLayoutTest, BreaksLines) {
  const BreakCase& c = GetParam();
  EXPECT_EQ(engine::TextLayout::BreakLines(c.text, c.width, Width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLayoutTest, ::testing::ValuesIn(BREAKS),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(TextLayoutCharacters, SplitsUtf8AndKeepsBrokenBytesApart) {
  EXPECT_EQ(engine::TextLayout::Characters("a级b"), (std::vector<std::string>{"a", "级", "b"}));
  EXPECT_EQ(engine::TextLayout::Characters("\xE7\xBA"), (std::vector<std::string>{"\xE7", "\xBA"}));
}

}  // namespace
}  // namespace brevo::test

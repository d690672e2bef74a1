#include "engine/core/JsonScan.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Every event as one line, values exactly (doubles by their bits, so -0.0 is not 0.0); it stops
// where it is told to, to stand for a handler that finds a fault.
class Recorder final : public nlohmann::json_sax<Json> {
 public:
  explicit Recorder(std::size_t stopAt = static_cast<std::size_t>(-1)) : stopAt_(stopAt) {}
  std::vector<std::string> events;

  bool null() override { return Add("null"); }
  bool boolean(bool b) override { return Add(b ? "true" : "false"); }
  bool number_integer(number_integer_t n) override { return Add(fmt::format("int {}", n)); }
  bool number_unsigned(number_unsigned_t n) override { return Add(fmt::format("unsigned {}", n)); }
  bool number_float(number_float_t n, const string_t&) override {
    return Add(fmt::format("float {:016x} {}", std::bit_cast<std::uint64_t>(n), n));
  }
  bool string(string_t& s) override { return Add("string " + s); }
  bool binary(binary_t&) override { return Add("binary"); }
  bool key(string_t& k) override { return Add("key " + k); }
  bool start_object(std::size_t n) override { return Add(fmt::format("{{ {}", n)); }
  bool end_object() override { return Add("}"); }
  bool start_array(std::size_t n) override { return Add(fmt::format("[ {}", n)); }
  bool end_array() override { return Add("]"); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Add(std::string e) {
    events.push_back(std::move(e));
    return events.size() < stopAt_;
  }
  std::size_t stopAt_;
};

struct Reading {
  bool accepted = false;
  std::vector<std::string> events;
};

Reading Quick(const std::string& text) {
  Recorder r;
  const bool ok = ScanJson(text, r);
  return {ok, r.events};
}

Reading General(const std::string& text) {
  Recorder r;
  const bool ok = Json::sax_parse(text, &r);
  return {ok, r.events};
}

// What the quick reader promises: whatever it accepts, the general parser accepts with the same
// events. (It may leave text to the general parser; then it says false.)
void ExpectAgrees(const std::string& text, const std::string& label) {
  const Reading quick = Quick(text);
  if (!quick.accepted) return;
  const Reading general = General(text);
  ASSERT_TRUE(general.accepted) << label << ": accepted text the general parser refuses";
  ASSERT_EQ(quick.events, general.events) << label;
}

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonScanTest, ReadsWhatTheGeneralParserReadsWithTheSameEvents) {
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"empty containers", " { } "},
      {"empty array", "[]"},
      {"nesting", R"({"a":{"b":[1,2,{"c":null}],"d":[]},"e":true,"f":false})"},
      {"whitespace of every kind", "\t{\r\n \"a\" :\n [ 1 , 2 ]\t}\n\n"},
      {"long indentation", "{\n" + std::string(37, ' ') + "\"k\": [\n" + std::string(61, ' ') + "1]}"},
      {"duplicate keys stay two events", R"({"a":1,"a":2})"},
      {"escapes", R"(["\"\\\/\b\f\n\r\t", "a\"b"])"},
      {"utf-8 of every length", "[\"h\xc3\xa9llo \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xed\x9f\xbf\"]"},
      {"delete is a plain character", "[\"\x7f\"]"},
      {"long strings", "[\"" + std::string(100, 'x') + "\", \"" + std::string(9, 'y') + "\"]"},
      {"a scalar alone", "\"just text\""},
      {"integers", "[0, -0, 7, -7, 9223372036854775807, -9223372036854775808]"},
      {"unsigned edge", "[18446744073709551615]"},
      {"integers past 64 bits become doubles", "[18446744073709551616, -9223372036854775809]"},
      {"fractions and exponents", "[-0.0, 0.5, 1.25, -3.5e2, 1E5, 1e+5, 2.5e-3, 0e0]"},
      {"below a double's range", "[1e-400, -1e-400]"},
      {"past a float's range", "[3.5e38, 1e39]"},
      {"deep nesting without recursion", Nested(100000)},
  };
  for (const auto& c : cases) {
    const Reading quick = Quick(c.text);
    const Reading general = General(c.text);
    ASSERT_TRUE(general.accepted) << c.label;
    EXPECT_TRUE(quick.accepted) << c.label;
    EXPECT_EQ(quick.events, general.events) << c.label;
  }
}

TEST(JsonScanTest, RefusesWhatTheGeneralParserRefuses) {
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"nothing", ""},
      {"only spaces", "   \n"},
      {"leading zero", "[01]"},
      {"fraction without digits", "[1.]"},
      {"no digit before the point", "[.5]"},
      {"plus sign", "[+1]"},
      {"lone minus", "[-]"},
      {"exponent without digits", "[1e]"},
      {"signed exponent without digits", "[1e+]"},
      {"double minus", "[--1]"},
      {"hexadecimal", "[0x10]"},
      {"point then exponent", "[1.e5]"},
      {"trailing comma in a list", "[1,]"},
      {"trailing comma in an object", R"({"a":1,})"},
      {"missing colon", R"({"a" 1})"},
      {"bare key", "{a:1}"},
      {"missing comma", "[1 2]"},
      {"number glued to a literal", "[1true]"},
      {"short literal", "[tru]"},
      {"literal with a tail", "[nullx]"},
      {"open string", "[\"abc"},
      {"control character in a string", "[\"a\x01\"]"},
      {"nul in a string", std::string("[\"a\0b\"]", 7)},
      {"unknown escape", R"(["\x"])"},
      {"escape at the end", "[\"\\"},
      {"overlong utf-8", "[\"\xc0\x80\"]"},
      {"overlong three bytes", "[\"\xe0\x80\x80\"]"},
      {"encoded surrogate", "[\"\xed\xa0\x80\"]"},
      {"past U+10FFFF", "[\"\xf4\x90\x80\x80\"]"},
      {"lone continuation byte", "[\"\x80\"]"},
      {"cut-short sequence", "[\"\xe2\x82\"]"},
      {"invalid lead byte", "[\"\xff\"]"},
      {"text after the value", "[1] x"},
      {"two values", R"({"a":1}{})"},
      {"closed twice", "[1]]"},
      {"closed with the wrong bracket", R"({"a":1])"},
      {"comment", "// note\n[1]"},
      {"overflow of a double", "[1e400]"},
      {"negative overflow of a double", "[-1e400]"},
      {"unclosed", "[[1]"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(General(c.text).accepted) << c.label << " is not refused by the general parser";
    EXPECT_FALSE(Quick(c.text).accepted) << c.label;
  }
}

// Rarer forms are read correctly by the general parser; the quick one says so by refusing them.
TEST(JsonScanTest, LeavesUnicodeEscapesAndAByteOrderMarkToTheGeneralParser) {
  for (const std::string& text : {std::string(R"(["\u00e9"])"), std::string(R"(["\ud83d\ude00"])"), std::string("\xef\xbb\xbf[1]")}) {
    EXPECT_TRUE(General(text).accepted) << text;
    EXPECT_FALSE(Quick(text).accepted) << text;
  }
}

TEST(JsonScanTest, StopsWhenTheHandlerSaysStop) {
  const std::string text = R"({"a":[1,2,3],"b":"x"})";
  const std::size_t all = General(text).events.size();
  for (std::size_t stop = 1; stop <= all; ++stop) {
    Recorder r(stop);
    EXPECT_FALSE(ScanJson(text, r)) << stop;
    EXPECT_EQ(r.events.size(), stop);
  }
}

std::vector<std::filesystem::path> ShippedLevels() {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(BREVO_ASSETS_DIR) / "Brevo/Prefabs/Levels")) {
    if (e.path().extension() == ".json") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(JsonScanTest, EveryShippedLevelReadsAsTheGeneralParserReadsIt) {
  const auto levels = ShippedLevels();
  ASSERT_GE(levels.size(), 20u);
  for (const auto& path : levels) {
    const std::string text = ReadFile(path);
    const Reading quick = Quick(text);
    ASSERT_TRUE(quick.accepted) << path;
    ASSERT_EQ(quick.events, General(text).events) << path;
  }
}

// Damaged copies of a real level: cut short anywhere, or one byte changed into something that
// matters to a reader. Whatever the quick reader accepts must read the same to the general one.
TEST(JsonScanTest, DamagedLevelsAreNeverAcceptedWhereTheGeneralParserDiffers) {
  const auto levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  // The level's first objects as a document of their own: a few kilobytes, valid as it stands.
  const Json level = Json::parse(ReadFile(levels.front()));
  ASSERT_GE(level["children"].size(), 2u);
  const std::string shipped = Json{{"children", {level["children"][0], level["children"][1]}}}.dump(1);
  ASSERT_TRUE(Quick(shipped).accepted);
  const char bytes[] = {'\0', '\x1f', '"', '\\', ',', ':', '[', ']', '{', '}', 'e', '-', '.', '0', ' ', 'x', '\x80', '\xc3', '\xff'};
  int refused = 0;
  for (std::size_t at = 0; at < shipped.size(); at += 3) {
    ExpectAgrees(shipped.substr(0, at), fmt::format("cut at {}", at));
    for (char b : bytes) {
      std::string damaged = shipped;
      damaged[at] = b;
      ExpectAgrees(damaged, fmt::format("byte {} set to {:#04x}", at, static_cast<unsigned char>(b)));
      refused += Quick(damaged).accepted ? 0 : 1;
      if (HasFatalFailure()) return;
    }
  }
  // Most damage breaks the text: the comparison above ran on both kinds.
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace engine

#include "engine/core/JsonText.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string Nested(std::size_t depth, const std::string& inner = "") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonTextTest, DepthCountsOnlyBracketsOutsideStrings) {
  const struct {
    const char* label;
    std::string text;
    std::size_t depth;  // as reported with the cap of 64: at most 65
  } cases[] = {
      {"scalar", "42", 0},
      {"empty object", "{}", 1},
      {"siblings do not add up", R"([{"a":[1]},{"b":[2]}])", 3},
      {"at the cap", Nested(MAX_JSON_DEPTH), MAX_JSON_DEPTH},
      {"one over the cap", Nested(MAX_JSON_DEPTH + 1), MAX_JSON_DEPTH + 1},
      {"far over stops at the first bracket past the cap", Nested(100000), MAX_JSON_DEPTH + 1},
      {"brackets inside a string", "[\"" + std::string(1000, '[') + "\"]", 1},
      {"escaped quote keeps the string open", R"(["\"[[[[", {"k":"\\"}])", 2},
      {"escaped backslash then closing quote", R"(["\\", [[]]])", 3},
      {"objects and arrays mixed", R"({"a":{"b":[{"c":[[]]}]}})", 6},
      {"not JSON at all still scans", "]]]][[", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ScanJsonDepth(c.text).depth, c.depth);
    EXPECT_EQ(JsonDepthProblem(c.text).has_value(), c.depth > MAX_JSON_DEPTH);
  }
}

TEST(JsonTextTest, TooDeepTextIsAParseErrorNamingTheCapAndWhere) {
  EXPECT_EQ(ParseJson(Nested(MAX_JSON_DEPTH, "7")).dump(), Nested(MAX_JSON_DEPTH, "7"));
  EXPECT_EQ(ParseJson<nlohmann::ordered_json>(R"({"b":1,"a":"[[[["})").dump(), R"({"b":1,"a":"[[[["})");

  const std::string deep = R"({"a":)" + Nested(100000) + "}";
  try {
    ParseJson<nlohmann::ordered_json>(deep);
    ADD_FAILURE() << "a document 100000 deep was accepted";
  } catch (const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("JSON nested deeper than 64 levels"), std::string::npos) << what;
    // The byte of the 65th bracket: five for {"a": and one for the object itself.
    EXPECT_EQ(e.byte, 5u + MAX_JSON_DEPTH);
  }
  EXPECT_THROW(ParseJson("[1,"), nlohmann::json::parse_error);  // ordinary errors as before
}

}  // namespace
}  // namespace engine

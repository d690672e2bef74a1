// Every term key that a template or the code shows has its words in both localization tables, so
// no player ever reads a bare key or the other language. The keys are gathered from the shipped
// templates (every text's "term"), from the sources of game/ and engine/ (the literal keys handed
// to the localization calls and the *_TERM constants), and from what the code builds at run time.
#include "engine/platform/Localization.hpp"
#include "game/services/AppsMan.hpp"
#include "game/ui/SelectScene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace brevo::test {
namespace {

namespace fs = std::filesystem;

using Uses = std::map<std::string, std::set<std::string>>;  // key → where it is used

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every "term" of a "Text" component anywhere in a template.
void CollectTemplateTerms(const nlohmann::json& node, const std::string& where, Uses& uses) {
  if (node.is_object()) {
    if (node.value("type", "") == "Text" && node.contains("term") && node["term"].is_string()) {
      uses[node["term"].get<std::string>()].insert(where);
    }
    for (const auto& [k, v] : node.items()) CollectTemplateTerms(v, where, uses);
  } else if (node.is_array()) {
    for (const auto& v : node) CollectTemplateTerms(v, where, uses);
  }
}

Uses TemplateTerms(const fs::path& assets) {
  Uses uses;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    if (entry.path().parent_path().filename() == "Localization") continue;
    const std::string text = ReadFile(entry.path());
    if (text.find("\"term\"") == std::string::npos) continue;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << entry.path();
    CollectTemplateTerms(json, fs::relative(entry.path(), assets).string(), uses);
  }
  return uses;
}

// The literal keys in the arguments of the calls that translate (up to the call's closing
// bracket, so both keys of a choice `a ? "x" : "y"` count) and the *_TERM constants.
Uses CodeTerms(const fs::path& root) {
  static const std::regex CALL(R"(\b(Translate|Format|SetTerm|TermLabel|Term)\s*\()");
  // A literal followed by "+" is the stem of a key built as the code runs (listed by the test).
  static const std::regex KEY(R"re("([a-z][a-z0-9_]*)"(?!\s*\+))re");
  static const std::regex CONSTANT(R"re(\b[A-Z_]*TERM\s*=\s*"([a-z][a-z0-9_]*)")re");
  Uses uses;
  for (const char* folder : {"game", "engine"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
      const std::string code = ReadFile(entry.path());
      const std::string where = fs::relative(entry.path(), root).string();
      for (auto it = std::sregex_iterator(code.begin(), code.end(), CALL); it != std::sregex_iterator(); ++it) {
        std::size_t at = static_cast<std::size_t>(it->position() + it->length());
        int depth = 1;
        const std::size_t start = at;
        for (; at < code.size() && depth > 0; ++at) depth += code[at] == '(' ? 1 : code[at] == ')' ? -1 : 0;
        const std::string args = code.substr(start, at - start);
        for (auto k = std::sregex_iterator(args.begin(), args.end(), KEY); k != std::sregex_iterator(); ++k) {
          uses[(*k)[1]].insert(where);
        }
      }
      for (auto k = std::sregex_iterator(code.begin(), code.end(), CONSTANT); k != std::sregex_iterator(); ++k) {
        uses[(*k)[1]].insert(where);
      }
    }
  }
  return uses;
}

class TermKeysTest : public EngineTest {};

TEST_F(TermKeysTest, BothTablesHoldEveryKeyTheTemplatesAndTheCodeShow) {
  const fs::path assets = BREVO_ASSETS_DIR;
  Uses uses = TemplateTerms(assets);
  ASSERT_GT(uses.size(), 20u) << "the templates name their texts by term";
  for (auto& [key, where] : CodeTerms(assets.parent_path())) uses[key].insert(where.begin(), where.end());
  // Keys the code builds as it runs.
  for (int i = 1; i <= 6; ++i) uses["noti_tips" + std::to_string(i)].insert("game/boot/GamePrepare.cpp");
  for (int i = 1; i <= 3; ++i) uses["newbie_" + std::to_string(i)].insert("the newbie guide's pages");
  uses[SelectScene::OWN_TITLE_KEY].insert("game/ui/SelectScene.hpp");
  for (const PromCfg& cfg : AppsMan::Instance()->GetAppConfigs()) uses[cfg.key].insert("AppsMan's promoted games");
  for (const char* key : {"claim_title", "settings_title", "tap_to_start", "ad_skip_title", "language_name",
                          "upgrade_level", "multi_claim_title"}) {
    ASSERT_TRUE(uses.contains(key)) << key << ": the gathering missed a key it should see";
  }

  engine::Localization& loc = engine::Localization::Get();
  for (const char* table : {"Chinese", "English"}) {
    const auto& terms = loc.TermsOf(table);
    ASSERT_FALSE(terms.empty()) << table << " did not load";
    for (const auto& [key, where] : uses) {
      std::string places;
      for (const std::string& w : where) places += " " + w;
      EXPECT_TRUE(terms.contains(key)) << "the " << table << " table has no key \"" << key << "\", used in" << places;
    }
  }
  // The two tables hold the same keys: a key only one of them has is the other's missing key.
  for (const auto& [key, text] : loc.TermsOf("Chinese")) {
    EXPECT_TRUE(loc.TermsOf("English").contains(key)) << "the English table has no key \"" << key << "\" (Chinese has it)";
  }
  for (const auto& [key, text] : loc.TermsOf("English")) {
    EXPECT_TRUE(loc.TermsOf("Chinese").contains(key)) << "the Chinese table has no key \"" << key << "\" (English has it)";
  }
}

}  // namespace
}  // namespace brevo::test

#pragma once
// Term keys translated through JSON tables under assets/Brevo/Localization/<Language>.json.
// A missing term logs a warning once and shows the key; Format fills "{0}"-style placeholders.
#include "engine/core/Engine.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Localization : public EngineService {
 public:
  static Localization& Get() { return Engine::Get().Service<Localization>(); }

  // "Chinese" or "English"; loads the table on first use. A change of language tells every
  // language listener, so what is on screen follows at once.
  void SetLanguage(const std::string& language);
  const std::string& language() const;
  // The language's own table as loaded (empty when it failed to load), for checks of the tables.
  const std::unordered_map<std::string, std::string>& TermsOf(const std::string& language);

  // One listener per owner name (a second call replaces it); heard after each change of language.
  void SetLanguageListener(const std::string& owner, std::function<void()> listener);
  bool HasLanguageListener(const std::string& owner) const { return listeners_.contains(owner); }

  std::string Translate(const std::string& term);
  // Translate(term) with {0}, {1}, ... replaced by args; a malformed format string is logged
  // and the text is returned with the placeholders it could not fill left as they are.
  std::string Format(const std::string& term, const std::vector<std::string>& args);
  static std::string FormatText(const std::string& text, const std::vector<std::string>& args);

 private:
  struct Table {
    std::unordered_map<std::string, std::string> terms;
    std::set<std::string> warned;  // missing terms already reported
  };
  Table& Current();
  static Table Load(const std::string& language);

  std::string language_ = "Chinese";
  std::map<std::string, Table> tables_;
  std::map<std::string, std::function<void()>> listeners_;
};

}  // namespace engine

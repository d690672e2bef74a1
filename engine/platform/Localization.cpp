#include "engine/platform/Localization.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

constexpr const char* TABLE_FOLDER = "Brevo/Localization/";

}  // namespace

void Localization::SetLanguage(const std::string& language) {
  const bool changed = language != language_;
  language_ = language;
  Current();
  if (!changed) return;
  // A copy: a listener may set another listener while it runs.
  const auto listeners = listeners_;
  for (const auto& [owner, listener] : listeners) listener();
}

void Localization::SetLanguageListener(const std::string& owner, std::function<void()> listener) {
  listeners_[owner] = std::move(listener);
}

const std::unordered_map<std::string, std::string>& Localization::TermsOf(const std::string& language) {
  auto it = tables_.find(language);
  if (it == tables_.end()) it = tables_.emplace(language, Load(language)).first;
  return it->second.terms;
}

const std::string& Localization::language() const { return language_; }

Localization::Table Localization::Load(const std::string& language) {
  Table table;
  const std::string path = TABLE_FOLDER + language;
  auto json = Resources::LoadJson(path);
  if (!json) return table;  // Resources has logged why
  if (!json->is_object()) {
    Log::Error("localization table {} is not a JSON object", path);
    return table;
  }
  for (const auto& [term, text] : json->items()) {
    if (!text.is_string()) {
      Log::Error("localization table {}: term {} is not a text", path, term);
      continue;
    }
    table.terms.emplace(term, text.get<std::string>());
  }
  return table;
}

Localization::Table& Localization::Current() {
  auto it = tables_.find(language_);
  // A table that failed to load stays empty rather than being retried on every lookup.
  if (it == tables_.end()) it = tables_.emplace(language_, Load(language_)).first;
  return it->second;
}

std::string Localization::Translate(const std::string& term) {
  Table& table = Current();
  if (auto it = table.terms.find(term); it != table.terms.end()) return it->second;
  if (table.warned.insert(term).second) Log::Warn("missing term: {}", term);
  return term;
}

std::string Localization::Format(const std::string& term, const std::vector<std::string>& args) {
  return FormatText(Translate(term), args);
}

// Placeholders are "{n}" with n a decimal index into args; "{{" and "}}" stand for single braces.
// Anything else in braces is reported and copied through unchanged.
std::string Localization::FormatText(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Log::Error("format text \"{}\": unmatched '}}' at {}", text, i);
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const std::size_t close = text.find('}', i + 1);
    if (close == std::string::npos) {
      Log::Error("format text \"{}\": unclosed '{{' at {}", text, i);
      out.append(text, i, std::string::npos);
      break;
    }
    const std::string inside = text.substr(i + 1, close - i - 1);
    const bool numeric = !inside.empty() && inside.size() <= 9 &&
                         inside.find_first_not_of("0123456789") == std::string::npos;
    if (!numeric) {
      Log::Error("format text \"{}\": placeholder {{{}}} is not an index", text, inside);
    } else if (const std::size_t index = std::stoul(inside); index >= args.size()) {
      Log::Error("format text \"{}\": placeholder {{{}}} has no value ({} given)", text, inside, args.size());
    } else {
      out += args[index];
      i = close + 1;
      continue;
    }
    out.append(text, i, close - i + 1);
    i = close + 1;
  }
  return out;
}

}  // namespace engine

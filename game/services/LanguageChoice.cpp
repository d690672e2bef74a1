#include "game/services/LanguageChoice.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Localization.hpp"
#include "game/frame/AppState.hpp"

namespace brevo {

std::string LanguageChoice::LanguageOfOption(std::string_view option) {
  if (option == "zh") return CHINESE;
  if (option == "en") return ENGLISH;
  return "";
}

std::string LanguageChoice::StartLanguage() {
  if (const std::string& given = AppState::Instance()->language; !given.empty()) return given;
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  if (store.HasKey(LANGUAGE_KEY)) {
    const std::string stored = store.GetString(LANGUAGE_KEY);
    if (stored == CHINESE || stored == ENGLISH) return stored;
    engine::Log::Warn("stored language \"{}\" is neither {} nor {}; following the system locale", stored, CHINESE,
                      ENGLISH);
  }
  return engine::Device::SystemLanguage();
}

void LanguageChoice::ApplyStartLanguage() {
  const std::string language = StartLanguage();
  engine::Log::Info("language: {}", language);
  engine::Localization::Get().SetLanguage(language);
}

void LanguageChoice::Choose(const std::string& language) {
  engine::KeyValueStore::Get().SetString(LANGUAGE_KEY, language);
  engine::Localization::Get().SetLanguage(language);
}

std::string LanguageChoice::Other(const std::string& language) { return language == CHINESE ? ENGLISH : CHINESE; }

}  // namespace brevo

#pragma once
// Which language the game speaks: the one the player picked in the settings (kept in the store
// under "language"), unless the command line names one for this run (--lang), else the system
// locale's. A pick in the settings is stored at once and wins at every later start over the
// locale; --lang is stored nowhere, so a one-off run leaves the player's choice alone.
#include <string>
#include <string_view>

namespace brevo {

class LanguageChoice {
 public:
  static constexpr const char* LANGUAGE_KEY = "language";
  static constexpr const char* CHINESE = "Chinese";
  static constexpr const char* ENGLISH = "English";

  // "zh" and "en" (as --lang spells them) → the table's name; anything else → "".
  static std::string LanguageOfOption(std::string_view option);
  // --lang, else the stored pick (a value other than the two languages is logged and ignored),
  // else the locale.
  static std::string StartLanguage();
  // Sets the start language on the localization facility.
  static void ApplyStartLanguage();
  // The player's pick: stored, then shown at once.
  static void Choose(const std::string& language);
  // The language the settings' switch goes to from this one.
  static std::string Other(const std::string& language);
};

}  // namespace brevo

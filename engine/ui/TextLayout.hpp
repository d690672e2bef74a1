#pragma once
// Line breaking for text labels: Latin text breaks between words, Chinese and Japanese text
// between any two characters, and a word longer than the line breaks between its letters. '\n'
// always starts a new line. The measure function gives a string's width in pixels, so the rules
// can be checked without a font.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class TextLayout {
 public:
  using Measure = std::function<float(const std::string&)>;

  // Lines of `text` no wider than maxWidth (0 or less: no wrapping, only the '\n' breaks).
  static std::vector<std::string> BreakLines(const std::string& text, float maxWidth, const Measure& measure);
  // UTF-8 characters of a string, one string each (invalid bytes stand alone).
  static std::vector<std::string> Characters(const std::string& text);
  // Whether a code point is written without spaces between words (CJK scripts and their
  // full-width punctuation), so a line may break before it.
  static bool BreaksAnywhere(char32_t codePoint);
};

}  // namespace engine

#pragma once
// A text label drawn with the game's CJK-capable font (FontCache over SDL_ttf). The font is
// rasterised at the label's on-screen pixel size, so text stays sharp on any window; each line is
// one cached texture. Lines wrap within the rectangle and are aligned in it by one of nine anchors.
// Text takes no touches unless raycastTarget is set.
//
// A text shown to the player names a term key of the localization tables (SetTerm, or "term" in a
// template) rather than holding the words: it is translated when set and again whenever the
// language changes. SetText, or writing `text`, makes it a plain text that no language touches.
#include "engine/ui/Graphic.hpp"

#include <string>
#include <vector>

namespace engine {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 32;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;   // off: lines run past the rectangle
  float lineSpacing = 1.0f;
  bool bold = false;
  int outline = 0;    // canvas units; 0 for none
  glm::vec4 outlineColor{0, 0, 0, 1};
  bool shadow = false;
  glm::vec4 shadowColor{0, 0, 0, 0.5f};
  glm::vec2 shadowOffset{2.0f, -2.0f};  // canvas units, y up

  void SetText(std::string t) {
    text = std::move(t);
    term_.clear();
  }
  // Shows the term's translation, its {0}, {1}, ... filled from args, and follows the language.
  void SetTerm(std::string term, std::vector<std::string> args = {});
  const std::string& term() const { return term_; }
  const std::vector<std::string>& termArgs() const { return termArgs_; }
  // Translates the term again in the current language. A text written over since the term was
  // set keeps what was written and drops the term.
  void ApplyTerm();
  // The lines as they were last laid out (empty before the first draw).
  const std::vector<std::string>& lines() const { return lines_; }
  // Width and height of the laid-out text in canvas units at the current screen scale.
  glm::vec2 PreferredSize();

  void Draw(Renderer2D& r2d, float groupAlpha) override;

 private:
  // Lays the text out for a pixel font size and width; cached until either changes.
  void Relayout(int pixelSize, float widthPx);
  float PixelScale() const;

  std::vector<std::string> lines_;
  std::string layoutKey_;
  std::string term_;
  std::vector<std::string> termArgs_;
  std::string termText_;  // what the term last gave, to tell whether `text` was written over
};

}  // namespace engine

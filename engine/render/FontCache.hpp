#pragma once
// Text turned into textures through SDL_ttf with the game's CJK-capable font. A string rendered at a
// size, colour and outline is cached, so a label that does not change costs one lookup a frame.
// Works without a window (the rasterising is on the CPU; the texture uploads when first drawn).
#include <glm/glm.hpp>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Texture;

struct TextStyle {
  int size = 32;                       // pixel height of the font
  glm::vec4 color{1.0f};               // fill colour (RGBA 0..1)
  int outline = 0;                     // outline thickness in pixels, 0 for none
  glm::vec4 outlineColor{0, 0, 0, 1};  // colour of the outline
  int wrapWidth = 0;                   // wrap lines at this pixel width; 0 keeps one line per '\n'
  bool bold = false;

  bool operator==(const TextStyle&) const = default;
};

struct TextImage {
  std::shared_ptr<Texture> texture;  // nullptr for an empty string or when no font could open
  int width = 0;
  int height = 0;
};

class FontCache {
 public:
  // Default font: wqy-microhei (BREVO_FONT overrides the file).
  static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  static constexpr std::size_t MAX_ENTRIES = 512;

  static FontCache& Get();

  // The rendered text (UTF-8). Cached by text and style; the least recently used entries go first
  // once more than MAX_ENTRIES are kept.
  TextImage Render(const std::string& text, const TextStyle& style);
  // Size of the text without rendering it (one line; no wrapping).
  glm::ivec2 Measure(const std::string& text, int size, bool bold = false);
  // Line height of the font at a size.
  int LineHeight(int size);

  std::size_t size() const { return entries_.size(); }
  void Clear();
  // False (logged once) when the font cannot be opened; Render then gives empty images.
  bool available();

 private:
  FontCache() = default;
  ~FontCache();
  struct FontHandle;
  FontHandle* Font(int size, bool bold);

  struct Entry {
    std::string key;
    TextImage image;
  };
  std::list<Entry> entries_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::unordered_map<int, FontHandle*> fonts_;
  bool initTried_ = false;
  bool initOk_ = false;
};

}  // namespace engine

#include "engine/render/FontCache.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

struct FontCache::FontHandle {
  TTF_Font* font = nullptr;
};

namespace {

SDL_Color ToSdl(const glm::vec4& c) {
  auto b = [](float v) { return static_cast<Uint8>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f); };
  return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

std::string Key(const std::string& text, const TextStyle& s) {
  const SDL_Color c = ToSdl(s.color), o = ToSdl(s.outlineColor);
  return fmt::format("{}|{}|{},{},{},{}|{}|{},{},{},{}|{}|{}", text, s.size, c.r, c.g, c.b, c.a, s.outline, o.r, o.g, o.b,
                     o.a, s.wrapWidth, s.bold ? 1 : 0);
}

SDL_Surface* RenderLine(TTF_Font* font, const std::string& text, SDL_Color color, int wrap) {
  // The wrapping renderer also breaks at '\n' (with width 0, only there).
  const bool multiLine = wrap > 0 || text.find('\n') != std::string::npos;
  SDL_Surface* s = multiLine ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(wrap))
                             : TTF_RenderUTF8_Blended(font, text.c_str(), color);
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

std::vector<std::uint8_t> Pixels(SDL_Surface* s) {
  std::vector<std::uint8_t> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(out.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4,
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                static_cast<size_t>(s->w) * 4);
  }
  SDL_UnlockSurface(s);
  return out;
}

}  // namespace

FontCache& FontCache::Get() {
  static FontCache cache;
  return cache;
}

FontCache::~FontCache() {
  for (auto& [size, f] : fonts_) {
    if (f->font && TTF_WasInit()) TTF_CloseFont(f->font);
    delete f;
  }
}

bool FontCache::available() {
  if (!initTried_) {
    initTried_ = true;
    initOk_ = TTF_WasInit() || TTF_Init() == 0;
    if (!initOk_) Log::Error("text rendering unavailable: {}", TTF_GetError());
  }
  return initOk_;
}

FontCache::FontHandle* FontCache::Font(int size, bool bold) {
  if (!available()) return nullptr;
  const int key = size * 2 + (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second->font ? it->second : nullptr;
  const char* env = std::getenv("BREVO_FONT");
  const char* file = env && *env ? env : DEFAULT_FONT;
  auto* h = new FontHandle;
  h->font = TTF_OpenFontIndex(file, size, 0);
  if (!h->font) Log::Error("font {} cannot be opened at size {}: {}", file, size, TTF_GetError());
  else if (bold) TTF_SetFontStyle(h->font, TTF_STYLE_BOLD);
  fonts_[key] = h;
  return h->font ? h : nullptr;
}

TextImage FontCache::Render(const std::string& text, const TextStyle& style) {
  if (text.empty() || style.size <= 0) return {};
  const std::string key = Key(text, style);
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->image;
  }
  FontHandle* h = Font(style.size, style.bold);
  if (!h) return {};
  SDL_Surface* fill = RenderLine(h->font, text, ToSdl(style.color), style.wrapWidth);
  if (!fill) {
    Log::Error("text \"{}\" cannot be rendered: {}", text, TTF_GetError());
    return {};
  }
  SDL_Surface* result = fill;
  if (style.outline > 0) {
    TTF_SetFontOutline(h->font, style.outline);
    SDL_Surface* back = RenderLine(h->font, text, ToSdl(style.outlineColor), style.wrapWidth);
    TTF_SetFontOutline(h->font, 0);
    if (back) {
      // The outlined glyphs are larger by the outline on each side; the fill sits centred on them.
      SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
      SDL_Rect at{style.outline, style.outline, fill->w, fill->h};
      SDL_BlitSurface(fill, nullptr, back, &at);
      SDL_FreeSurface(fill);
      result = back;
    }
  }
  TextImage img;
  img.width = result->w;
  img.height = result->h;
  img.texture = std::make_shared<Texture>(result->w, result->h, Pixels(result));
  SDL_FreeSurface(result);
  entries_.push_front({key, img});
  index_[key] = entries_.begin();
  while (entries_.size() > MAX_ENTRIES) {
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  return img;
}

glm::ivec2 FontCache::Measure(const std::string& text, int size, bool bold) {
  FontHandle* h = Font(size, bold);
  if (!h || text.empty()) return {0, h ? TTF_FontHeight(h->font) : 0};
  int w = 0, ht = 0;
  TTF_SizeUTF8(h->font, text.c_str(), &w, &ht);
  return {w, ht};
}

int FontCache::LineHeight(int size) {
  FontHandle* h = Font(size, false);
  return h ? TTF_FontHeight(h->font) : 0;
}

void FontCache::Clear() {
  entries_.clear();
  index_.clear();
}

}  // namespace engine

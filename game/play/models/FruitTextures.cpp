#include "game/play/models/FruitTextures.hpp"

#include "game/play/models/FruitMesh.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace brevo {
namespace {

enum class Skin { Pores, Speckles, Stripes, Scales, Diamonds, Seeds, Fuzz, Blush, Ribs, Dusty };
enum class Core { None, Star, SeedRing, Scatter, Segments, Pit, Cavity, Hollow };

struct Look {
  glm::vec3 skin, skinAccent;
  Skin pattern;
  glm::vec3 rind, pith, flesh, core;
  float rindWidth, pithWidth, coreSize;
  Core corePattern;
};

const Look& LookOf(int kind) {
  static const Look LOOKS[16] = {
      // apple
      {Rgb8(200, 30, 40), Rgb8(250, 200, 60), Skin::Blush, Rgb8(190, 30, 40), Rgb8(250, 245, 215), Rgb8(245, 236, 190),
       Rgb8(225, 210, 150), 0.04f, 0.0f, 0.22f, Core::Star},
      // pear
      {Rgb8(190, 205, 70), Rgb8(140, 110, 50), Skin::Speckles, Rgb8(170, 190, 70), Rgb8(250, 248, 225),
       Rgb8(245, 240, 200), Rgb8(220, 205, 150), 0.04f, 0.0f, 0.16f, Core::Star},
      // coconut
      {Rgb8(120, 80, 45), Rgb8(70, 45, 25), Skin::Fuzz, Rgb8(110, 70, 40), Rgb8(250, 250, 245), Rgb8(250, 250, 245),
       Rgb8(215, 230, 235), 0.09f, 0.0f, 0.55f, Core::Hollow},
      // lime
      {Rgb8(90, 170, 50), Rgb8(60, 130, 35), Skin::Pores, Rgb8(70, 150, 40), Rgb8(235, 245, 210), Rgb8(185, 225, 110),
       Rgb8(225, 240, 200), 0.05f, 0.05f, 0.07f, Core::Segments},
      // lemon
      {Rgb8(250, 220, 40), Rgb8(215, 180, 20), Skin::Pores, Rgb8(245, 210, 40), Rgb8(252, 248, 225), Rgb8(250, 235, 120),
       Rgb8(252, 248, 220), 0.05f, 0.06f, 0.07f, Core::Segments},
      // blueberry
      {Rgb8(60, 70, 150), Rgb8(140, 150, 200), Skin::Dusty, Rgb8(50, 55, 120), Rgb8(200, 215, 180), Rgb8(190, 210, 175),
       Rgb8(120, 110, 170), 0.07f, 0.0f, 0.2f, Core::Scatter},
      // orange
      {Rgb8(250, 140, 20), Rgb8(220, 110, 10), Skin::Pores, Rgb8(245, 135, 20), Rgb8(252, 240, 215), Rgb8(250, 150, 40),
       Rgb8(252, 235, 200), 0.05f, 0.06f, 0.08f, Core::Segments},
      // banana
      {Rgb8(250, 215, 60), Rgb8(120, 90, 40), Skin::Ribs, Rgb8(240, 205, 60), Rgb8(250, 244, 210), Rgb8(250, 242, 205),
       Rgb8(215, 200, 150), 0.06f, 0.0f, 0.22f, Core::Star},
      // watermelon
      {Rgb8(70, 150, 50), Rgb8(30, 90, 30), Skin::Stripes, Rgb8(40, 110, 40), Rgb8(230, 245, 200), Rgb8(235, 50, 60),
       Rgb8(20, 20, 20), 0.05f, 0.06f, 0.0f, Core::Scatter},
      // dragon fruit
      {Rgb8(230, 40, 130), Rgb8(130, 190, 60), Skin::Scales, Rgb8(225, 40, 130), Rgb8(250, 245, 245),
       Rgb8(250, 245, 245), Rgb8(20, 20, 20), 0.05f, 0.0f, 0.0f, Core::Scatter},
      // pineapple
      {Rgb8(200, 150, 40), Rgb8(120, 80, 20), Skin::Diamonds, Rgb8(190, 140, 40), Rgb8(250, 230, 110),
       Rgb8(250, 220, 80), Rgb8(250, 240, 170), 0.07f, 0.0f, 0.18f, Core::Segments},
      // strawberry
      {Rgb8(225, 30, 45), Rgb8(250, 220, 90), Skin::Seeds, Rgb8(215, 25, 40), Rgb8(240, 90, 100), Rgb8(235, 60, 75),
       Rgb8(250, 210, 210), 0.05f, 0.05f, 0.25f, Core::Hollow},
      // kiwi
      {Rgb8(140, 100, 55), Rgb8(100, 70, 35), Skin::Fuzz, Rgb8(120, 85, 45), Rgb8(130, 200, 50), Rgb8(110, 190, 40),
       Rgb8(240, 245, 210), 0.04f, 0.0f, 0.2f, Core::SeedRing},
      // peach
      {Rgb8(250, 180, 90), Rgb8(225, 70, 60), Skin::Blush, Rgb8(240, 120, 70), Rgb8(250, 200, 110), Rgb8(250, 185, 80),
       Rgb8(150, 75, 45), 0.04f, 0.0f, 0.3f, Core::Pit},
      // mango
      {Rgb8(120, 180, 60), Rgb8(240, 90, 50), Skin::Blush, Rgb8(200, 170, 50), Rgb8(250, 200, 50), Rgb8(250, 185, 30),
       Rgb8(245, 230, 170), 0.04f, 0.0f, 0.32f, Core::Pit},
      // pumpkin
      {Rgb8(240, 130, 30), Rgb8(190, 90, 20), Skin::Ribs, Rgb8(225, 115, 25), Rgb8(250, 160, 50), Rgb8(250, 150, 40),
       Rgb8(250, 235, 190), 0.06f, 0.0f, 0.35f, Core::Cavity},
  };
  return LOOKS[std::clamp(kind, FruitMesh::FIRST_KIND, FruitMesh::LAST_KIND) - FruitMesh::FIRST_KIND];
}

constexpr float TWO_PI = glm::two_pi<float>();

// Noise that wraps around the fruit: `cells` features around, rows scaled to keep them round.
float WrapNoise(float u, float v, int cells, int seed) {
  return ImageCanvas::Noise(u * static_cast<float>(cells), v * static_cast<float>(cells) * 0.5f, seed, cells);
}

glm::vec3 SkinPixel(const Look& l, int kind, float u, float v) {
  const float n = WrapNoise(u, v, 16, kind);
  const float fine = WrapNoise(u, v, 64, kind + 100);
  glm::vec3 c = l.skin * (0.9f + 0.2f * n);
  switch (l.pattern) {
    case Skin::Pores: c *= 0.92f + 0.08f * fine; break;
    case Skin::Speckles: if (fine > 0.8f) c = glm::mix(c, l.skinAccent, 0.7f); break;
    case Skin::Stripes: {
      const float s = std::sin(u * TWO_PI * 9.0f + 0.8f * std::sin(v * 20.0f) + 2.0f * n);
      if (s > 0.2f) c = l.skinAccent * (0.9f + 0.2f * fine);
      break;
    }
    case Skin::Scales: {
      const float s = std::sin(u * TWO_PI * 6.0f + v * 28.0f);
      const float tip = std::pow(std::max(0.0f, s), 12.0f);
      c = glm::mix(c, l.skinAccent, tip);
      break;
    }
    case Skin::Diamonds: {
      const float a = std::abs(std::sin(u * TWO_PI * 6.0f + v * 22.0f)), b = std::abs(std::sin(u * TWO_PI * 6.0f - v * 22.0f));
      c = glm::mix(c, l.skinAccent, std::pow(std::min(a, b), 0.4f) < 0.35f ? 0.8f : 0.0f);
      if (a > 0.9f && b > 0.9f) c = l.skinAccent * 0.6f;
      break;
    }
    case Skin::Seeds: {
      const float a = std::sin(u * TWO_PI * 12.0f), b = std::sin(v * 50.0f + ((static_cast<int>(u * 24) % 2) ? 1.6f : 0.0f));
      if (a > 0.75f && b > 0.75f) c = l.skinAccent;
      break;
    }
    case Skin::Fuzz: c = glm::mix(c, l.skinAccent, 0.6f * std::pow(fine, 3.0f) + 0.3f * std::abs(std::sin(u * TWO_PI * 40.0f + fine * 6.0f))); break;
    case Skin::Blush: c = glm::mix(c, l.skinAccent, 0.55f * std::pow(0.5f + 0.5f * std::cos(u * TWO_PI), 2.0f) * (0.7f + 0.3f * n)); break;
    case Skin::Ribs: {
      const int ribs = kind == 8 ? 5 : 10;
      c *= 0.75f + 0.25f * std::min(1.0f, std::abs(std::sin(u * TWO_PI * static_cast<float>(ribs) * 0.5f)) * 4.0f);
      if (kind == 8) c = glm::mix(c, l.skinAccent, glm::smoothstep(0.9f, 1.0f, std::abs(2.0f * v - 1.0f)));
      break;
    }
    case Skin::Dusty: c = glm::mix(c, l.skinAccent, 0.35f * fine); break;
  }
  return c;
}

void PaintSeeds(ImageCanvas& img, const Look& l, int kind) {
  switch (l.corePattern) {
    case Core::None: break;
    case Core::Star:
      for (int i = 0; i < 5; ++i) {
        const float a = TWO_PI * static_cast<float>(i) / 5.0f;
        const glm::vec2 p = glm::vec2(0.5f) + 0.1f * glm::vec2(std::cos(a), std::sin(a));
        img.FillEllipse(p, {0.025f, 0.025f}, Rgb8(90, 50, 25));
      }
      break;
    case Core::SeedRing:
      for (int i = 0; i < 40; ++i) {
        const float a = TWO_PI * static_cast<float>(i) / 40.0f, r = 0.13f + 0.04f * ImageCanvas::Hash(i, 1, kind);
        img.FillEllipse(glm::vec2(0.5f) + r * glm::vec2(std::cos(a), std::sin(a)), {0.012f, 0.012f}, Rgb8(20, 20, 15));
      }
      break;
    case Core::Scatter:
      for (int i = 0; i < 34; ++i) {
        const float a = TWO_PI * ImageCanvas::Hash(i, 2, kind), r = 0.33f * std::sqrt(ImageCanvas::Hash(i, 3, kind));
        const float s = kind == 9 ? 0.018f : 0.008f;
        img.FillEllipse(glm::vec2(0.5f) + r * glm::vec2(std::cos(a), std::sin(a)), {s, s * 1.5f}, l.core);
      }
      break;
    case Core::Segments:
      for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
          const glm::vec2 d = (glm::vec2(x, y) + 0.5f) / static_cast<float>(img.width()) - 0.5f;
          const float r = glm::length(d), a = std::atan2(d.y, d.x);
          const float wall = std::abs(std::sin(a * 5.0f));
          if (r < 0.5f - l.rindWidth - l.pithWidth && wall < 0.06f) img.Set(x, y, l.pith);
        }
      }
      img.FillEllipse({0.5f, 0.5f}, {l.coreSize, l.coreSize}, l.core);
      break;
    case Core::Pit: img.FillEllipse({0.5f, 0.5f}, {l.coreSize * 0.6f, l.coreSize}, l.core); break;
    case Core::Cavity:
      img.FillEllipse({0.5f, 0.5f}, {l.coreSize, l.coreSize * 0.8f}, l.core);
      for (int i = 0; i < 14; ++i) {
        const float a = TWO_PI * static_cast<float>(i) / 14.0f;
        img.FillEllipse(glm::vec2(0.5f) + 0.22f * glm::vec2(std::cos(a), 0.8f * std::sin(a)), {0.03f, 0.018f},
                        Rgb8(250, 245, 220));
      }
      break;
    case Core::Hollow: img.FillEllipse({0.5f, 0.5f}, {l.coreSize * 0.5f, l.coreSize * 0.5f}, l.core); break;
  }
}

}  // namespace

ImageCanvas FruitTextures::Skin(int kind) {
  const Look& l = LookOf(kind);
  ImageCanvas img(SKIN_WIDTH, SKIN_HEIGHT);
  const int bodyRows = static_cast<int>(std::ceil(FruitMesh::BODY_V * static_cast<float>(SKIN_HEIGHT))) + 1;
  for (int y = 0; y < std::min(bodyRows, SKIN_HEIGHT); ++y) {
    for (int x = 0; x < SKIN_WIDTH; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / SKIN_WIDTH;
      const float v = (static_cast<float>(y) + 0.5f) / (FruitMesh::BODY_V * SKIN_HEIGHT);
      img.Set(x, y, SkinPixel(l, kind, u, std::min(v, 1.0f)));
    }
  }
  return img;
}

ImageCanvas FruitTextures::Flesh(int kind) {
  const Look& l = LookOf(kind);
  ImageCanvas img(FLESH_SIZE, FLESH_SIZE, l.rind);
  img.FillEllipse({0.5f, 0.5f}, glm::vec2(0.5f - l.rindWidth), l.pith);
  img.FillEllipse({0.5f, 0.5f}, glm::vec2(0.5f - l.rindWidth - l.pithWidth), l.flesh);
  // A little grain so large faces do not look like plastic.
  for (int y = 0; y < FLESH_SIZE; ++y) {
    for (int x = 0; x < FLESH_SIZE; ++x) {
      const float n = ImageCanvas::Noise(static_cast<float>(x) / 6.0f, static_cast<float>(y) / 6.0f, kind + 50);
      img.Set(x, y, img.Get(x, y) * (0.94f + 0.08f * n));
    }
  }
  if (l.corePattern == Core::Star || l.corePattern == Core::SeedRing)
    img.FillEllipse({0.5f, 0.5f}, {l.coreSize * 0.8f, l.coreSize * 0.8f}, l.core, 0.8f);
  PaintSeeds(img, l, kind);
  return img;
}

glm::vec3 FruitTextures::FleshColor(int kind) { return LookOf(kind).flesh; }

}  // namespace brevo

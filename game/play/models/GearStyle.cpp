#include "game/play/models/GearStyle.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace brevo {
namespace {

glm::vec4 Color(const glm::vec3& rgb255) { return glm::vec4(glm::clamp(rgb255 / 255.0f, 0.0f, 1.0f), 1.0f); }

glm::vec3 Lighten(const glm::vec3& c, float amount) { return c + (glm::vec3(255.0f) - c) * amount; }

// A pseudo-random fraction in [0, 1) that depends only on the id and a salt.
float Fraction(int id, int salt) {
  unsigned h = static_cast<unsigned>(id) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 1000u) / 1000.0f;
}

}  // namespace

GearStyle GearStyle::ForSkin(const SkinLook& skin) {
  GearStyle s;
  const int id = std::max(skin.id, 0);
  // (id % 9) first: the same count as (id * 5) % 9, without the product overflowing for big ids.
  s.teeth = 8 + (id % 9) * 5 % 9;
  const bool sharp = skin.type == 2 || skin.type == 4;
  s.shape = sharp ? ToothShape::Saw : (skin.type == 3 ? ToothShape::Round : ToothShape::Square);
  s.toothDepth = sharp ? 0.11f : 0.07f + 0.03f * Fraction(id, 1);
  s.thickness = 0.09f + 0.07f * Fraction(id, 2);
  s.hubRadius = 0.11f + 0.07f * Fraction(id, 3);
  s.hubThickness = s.thickness + 0.04f + 0.08f * Fraction(id, 4);
  s.bevel = 0.012f + 0.018f * Fraction(id, 5);
  s.pattern = id % 3;
  const glm::vec3 base(skin.color);
  s.body = Color(base);
  // Dark skins get a light edge and light skins a dark one, so the teeth always read.
  const float luma = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
  s.edge = luma > 150.0f ? Color(base * 0.55f) : Color(Lighten(base, 0.55f));
  s.hub = Color(base * 0.6f);
  s.cap = Color(Lighten(base, 0.75f));
  return s;
}

std::vector<SkinLook> DefaultSkinLooks() {
  static const int COLORS[24][3] = {
      {200, 200, 210}, {230, 60, 60},  {250, 160, 40}, {250, 220, 60},  {120, 200, 80}, {40, 170, 110},
      {60, 200, 220},  {50, 120, 230}, {110, 80, 220}, {180, 80, 210},  {240, 100, 170}, {250, 130, 130},
      {150, 110, 70},  {90, 90, 100},  {240, 240, 240}, {255, 200, 0},  {0, 160, 160},  {200, 40, 90},
      {120, 160, 255}, {255, 120, 40}, {60, 60, 60},   {170, 230, 120}, {220, 180, 255}, {255, 80, 200}};
  static const int TYPES[24] = {1, 1, 4, 3, 1, 2, 4, 3, 1, 4, 2, 3, 1, 4, 3, 2, 1, 4, 3, 2, 4, 1, 3, 2};
  std::vector<SkinLook> out;
  for (int i = 0; i < 24; ++i) out.push_back({i + 1, TYPES[i], {COLORS[i][0], COLORS[i][1], COLORS[i][2]}});
  return out;
}

std::vector<SkinLook> SkinLooksFromJson(const nlohmann::ordered_json& table, int* skipped, std::string* refused) {
  std::vector<SkinLook> out;
  int bad = 0;
  if (table.is_array() && table.size() > static_cast<std::size_t>(MAX_SKIN_ID)) {
    if (refused) *refused = fmt::format("{} rows, more than the {} skins a table may hold", table.size(), MAX_SKIN_ID);
    if (skipped) *skipped = 0;
    return out;
  }
  // Bound by reference: a conditional between the table and a temporary would copy the table.
  static const nlohmann::ordered_json NO_ROWS = nlohmann::ordered_json::array();
  const nlohmann::ordered_json& rows = table.is_array() ? table : NO_ROWS;
  for (const auto& row : rows) {
    const auto id = row.is_object() ? row.find("id") : row.end();
    if (id == row.end() || !id->is_number_integer() || *id < 1 || *id > MAX_SKIN_ID) {
      ++bad;
      continue;
    }
    SkinLook s;
    s.id = id->get<int>();
    const auto type = row.find("type");
    if (type != row.end() && type->is_number_integer() && *type >= 0 && *type <= 255) s.type = type->get<int>();
    const auto it = row.find("color");
    if (it != row.end() && it->is_array() && it->size() == 3) {
      for (std::size_t i = 0; i < 3; ++i) {
        // Clamped as a double: a channel of 1e22 has no int to convert to.
        const double channel = (*it)[i].is_number() ? (*it)[i].get<double>() : std::nan("");
        if (std::isfinite(channel)) s.color[static_cast<int>(i)] = static_cast<int>(std::clamp(channel, 0.0, 255.0));
      }
    }
    out.push_back(s);
  }
  if (skipped) *skipped = bad;
  return out;
}

}  // namespace brevo

#pragma once
// How one skin's blade looks. Derived from the skin's id, type and colour alone, so the blade, its
// material and the store icon (tools/atlas/make_skin_icons.py uses the same tooth count and shape
// rule) agree without a table of their own.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace brevo {

enum class ToothShape { Square, Saw, Round };

// Skin ids run 1..MAX_SKIN_ID: the skin table's own cap, which the start-up checks against the
// table reader's, so that no table can make more blades than the store can show.
inline constexpr int MAX_SKIN_ID = 10'000;

// One skin as the configuration describes it; colour in 0..255.
struct SkinLook {
  int id = 1;
  int type = 1;
  glm::ivec3 color{200, 200, 210};
};

struct GearStyle {
  int teeth = 12;
  ToothShape shape = ToothShape::Square;
  float radius = 0.5f;      // tooth tips
  float toothDepth = 0.1f;  // tips to roots
  float thickness = 0.12f;  // the disc along X
  float hubRadius = 0.14f;
  float hubThickness = 0.2f;
  float bevel = 0.02f;
  int pattern = 0;          // 0 plain face, 1 sectors, 2 a second ring
  glm::vec4 body{1.0f};
  glm::vec4 edge{1.0f};
  glm::vec4 hub{1.0f};
  glm::vec4 cap{1.0f};

  static GearStyle ForSkin(const SkinLook& skin);
};

// The skins ids 1..24 with the shipped colours, for when the configuration cannot be read.
std::vector<SkinLook> DefaultSkinLooks();
// The rows of the skin table ("id", "type", "color"); rows without an integer id in 1..MAX_SKIN_ID
// are left out and counted in `skipped`, colour channels are clamped to 0..255. A table of more
// than MAX_SKIN_ID rows gives nothing, with the reason in `refused`, before any row is read.
std::vector<SkinLook> SkinLooksFromJson(const nlohmann::ordered_json& table, int* skipped = nullptr,
                                        std::string* refused = nullptr);

}  // namespace brevo

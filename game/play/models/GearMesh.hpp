#pragma once
// The cutting blade: a toothed disc with a hub. The disc lies in the local YZ plane and turns about
// local X, so a blade rolling forward along +Z spins about X; its centre is the origin.
#include "game/play/models/GearStyle.hpp"
#include "game/play/models/MeshBuilder.hpp"

#include <memory>
#include <string>

namespace engine {
class Mesh;
}

namespace brevo {

class GearMesh {
 public:
  static std::shared_ptr<engine::Mesh> Build(const GearStyle& style, const std::string& name);
  // The same disc added to a builder, for props that carry a blade (the saw).
  static void Add(MeshBuilder& b, const GearStyle& style);
  static constexpr float CREASE_DEGREES = 35.0f;
  // Tip-to-root outline radius at angle a (radians), the teeth of the style.
  static float OutlineRadius(const GearStyle& style, float angle);
  // Outline points per tooth: round teeth need more to look round.
  static int PointsPerTooth(const GearStyle& style);
};

}  // namespace brevo

#pragma once
// Road pieces. A piece starts at its origin and runs along +Z; its surface is at y = 0, centred on
// x = 0, `width` wide and `THICKNESS` deep. Sub-mesh 0 is the surface (material "Road"), sub-mesh 1
// the two edge rails (material "Rail"). The surface's v is the distance along the road in units and
// the material's tiling repeats the texture every TEXTURE_LENGTH units, so pieces of any length join
// without a visible step.
#include <memory>
#include <string>

namespace engine {
class Mesh;
}

namespace brevo {

enum class BendSide { Left, Right };

class RoadMesh {
 public:
  static constexpr float THICKNESS = 0.3f;
  static constexpr float TEXTURE_LENGTH = 4.0f;
  static constexpr float RAIL_HEIGHT = 0.25f;
  static constexpr float RAIL_WIDTH = 0.15f;

  static std::shared_ptr<engine::Mesh> Straight(float length, float width, const std::string& name);
  // A quarter turn. The centre of the turn (the pivot of the track's rotation) is at
  // (-radius, 0, 0) for a left bend and (+radius, 0, 0) for a right one; radius is measured to the
  // middle of the road, and the piece ends heading -X (left) or +X (right).
  static std::shared_ptr<engine::Mesh> Bend(BendSide side, float radius, float width, const std::string& name);
  // A rail on its own, one unit long along +Z from the origin, for scaling.
  static std::shared_ptr<engine::Mesh> Rail(const std::string& name);
};

}  // namespace brevo

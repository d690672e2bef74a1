#pragma once
// Obstacles, doors, multiplier steps, the finish and the pickups. Sizes fit the 3-unit road; every
// prop stands on y = 0 unless said otherwise and is coloured by its vertices, so one material each
// serves (the step and the finish line take a texture too).
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace brevo {

// One breakable piece of the door panel: its mesh is centred on its own origin and sits at
// `offset` in the panel's space, so the pieces together cover the whole panel.
struct DoorPiece {
  std::shared_ptr<engine::Mesh> mesh;
  glm::vec3 offset{0.0f};
};

class PropMeshes {
 public:
  static constexpr float DOOR_WIDTH = 2.8f;
  static constexpr float DOOR_HEIGHT = 2.0f;
  static constexpr float DOOR_DEPTH = 0.15f;
  static constexpr int DOOR_COLUMNS = 3;
  static constexpr int DOOR_ROWS = 3;

  // A saw blade facing the runner (disc in the XY plane, spinning about Z), centre at the origin.
  static std::shared_ptr<engine::Mesh> Saw(const std::string& name);
  // One unit wide and high, 0.26 deep, of bricks on mortar; scale x for wider walls.
  static std::shared_ptr<engine::Mesh> Wall(const std::string& name);
  // A unit box (centred on the origin, like the built-in cube) in HAZARD_BANDS yellow and black
  // bands along x: scaled into a bar, it keeps its bands across its length.
  static constexpr int HAZARD_BANDS = 8;
  static std::shared_ptr<engine::Mesh> HazardBar(const std::string& name);
  // The outline of the same unit box facing -z: two banded posts and a lintel, open between them,
  // so what moves inside it stays in view.
  static std::shared_ptr<engine::Mesh> HazardFrame(const std::string& name);
  // `count` cones on a plate across `width`.
  static std::shared_ptr<engine::Mesh> Spikes(int count, float width, const std::string& name);
  // Posts and lintel around a DOOR_WIDTH x DOOR_HEIGHT opening, centred on x = 0.
  static std::shared_ptr<engine::Mesh> DoorFrame(const std::string& name);
  // The whole panel, standing in the opening, centred on x = 0 and z = 0.
  static std::shared_ptr<engine::Mesh> DoorPanel(const std::string& name);
  // DOOR_COLUMNS x DOOR_ROWS pieces of the panel, cut along a jittered grid; names get "_<i>".
  static std::vector<DoorPiece> DoorPieces(const std::string& baseName);
  // A block 3 wide, 0.3 high and 1 deep (scale z to the cell), top at y = 0; its top shows the
  // whole texture (the step's number).
  static std::shared_ptr<engine::Mesh> Step(const std::string& name);
  // A chequered arch over the road.
  static std::shared_ptr<engine::Mesh> FinishArch(const std::string& name);
  // The flat finish line across the road, textured with the chequer.
  static std::shared_ptr<engine::Mesh> FinishLine(const std::string& name);
  // Flakes of confetti scattered around the arch: the finish effect's stand-in.
  static std::shared_ptr<engine::Mesh> Confetti(const std::string& name);
  // A gold ingot, centred on the origin.
  static std::shared_ptr<engine::Mesh> GoldBar(const std::string& name);
  // A chest key standing upright in the XY plane (it faces the runner), bow on top, bit at the
  // bottom right, centred on the origin, about KEY_HEIGHT tall.
  static constexpr float KEY_HEIGHT = 0.62f;
  static std::shared_ptr<engine::Mesh> Key(const std::string& name);
  // A cut diamond, centred on the origin, faceted.
  static std::shared_ptr<engine::Mesh> Diamond(const std::string& name);
};

}  // namespace brevo

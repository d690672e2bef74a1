#pragma once
// The bot's eyes and hands on the road: what lies ahead of the blade (fruit, gold, obstacles, with
// moving obstacles placed where they will be when the blade arrives), which lateral position is
// worth steering to, and how far a finger must move this frame to get there.
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace brevo {

class BrevoGameView;
class BrevoItemRotate;
class PencilMoveLeftRight;

struct Sighting {
  enum class Kind { Fruit, Gold, Obstacle };
  Kind kind = Kind::Fruit;
  // Distances ahead of the blade's centre (negative: behind) of the object's near and far faces.
  float zNear = 0.0f;
  float zFar = 0.0f;
  // World x range the object covers (for a mover: where it will be when the blade gets there).
  float xMin = 0.0f;
  float xMax = 0.0f;
};

class AutoSteering {
 public:
  // The blade's reach ahead of and behind its centre, and sideways: it is a thin disc, but turned
  // by its heading it takes more room, so obstacles are given this much on either side.
  static constexpr float BLADE_RADIUS = 0.45f;
  static constexpr float BLADE_HALF_WIDTH = 0.4f;
  // A fruit is cut in two only when the plane through the blade's centre crosses it.
  static constexpr float CUT_SHARE = 0.7f;
  static constexpr float LOOK_AHEAD = 9.0f;
  // Sideways units the blade can make per unit it runs forward, with a little start-up.
  static constexpr float LATERAL_REACH = 0.8f;
  static constexpr float REACH_START = 0.15f;
  static constexpr float CANDIDATE_STEP = 0.05f;
  // Lateral speed aimed for at most (units a second), and while an obstacle is alongside.
  static constexpr float STEER_SPEED = 6.0f;
  static constexpr float ALONGSIDE_SPEED = 1.0f;
  static constexpr float ALONGSIDE_SPAN = 0.6f;
  // Objects further than this from the middle line lie on a later leg of a bending road.
  static constexpr float ROAD_HALF_SPAN = 2.6f;

  // Everything tagged "Fruit", "Gold" or "Obstacle" within `window` ahead of the blade.
  static std::vector<Sighting> ScanAhead(const glm::vec3& blade, float forwardSpeed, float window = LOOK_AHEAD);

  // The same for a bot that scans every frame: the tagged objects and their parts (colliders,
  // spinners, movers) are looked up once per level (Track), held by handles so that what is
  // destroyed meanwhile drops out, and only those near the blade are measured. Parts added to a
  // tagged object after Track are not seen.
  void Track();
  std::vector<Sighting> Scan(const glm::vec3& blade, float forwardSpeed, float window = LOOK_AHEAD) const;
  // The same into `out` (cleared first), so a caller that scans every frame reuses its storage.
  void Scan(const glm::vec3& blade, float forwardSpeed, float window, std::vector<Sighting>& out) const;

  // The least room between the blade's colliders and the solid colliders of the tracked obstacles
  // near it, as the gap between their world boxes (0 when they touch); none when no obstacle is
  // near.
  std::optional<float> ClosestObstacle(const engine::GameObject& blade) const;

  // The lateral position to steer to, within +-maxOffset: through the gaps of the obstacles
  // ahead, over as much fruit and gold as can still be reached, and no further than worth it.
  static float ChooseTarget(float bladeX, const std::vector<Sighting>& ahead, float maxOffset = 1.0f);

  // Pixels the finger should move this frame (0: hold still, so the road's friction acts) to bring
  // the blade from x at lateral speed lat towards targetX, using the view's steering tuning.
  static float FingerOffset(float x, float lat, float targetX, const BrevoGameView& view,
                            float speedLimit = STEER_SPEED);

  // True while an obstacle lies beside the blade, close across the road: a blade that swerves
  // then swings its back into it, so it only drifts (ALONGSIDE_SPEED).
  static bool Alongside(float bladeX, const std::vector<Sighting>& ahead);

  // The world corners of a collider's shape (a sphere by those of its bounding box).
  struct Corners {
    glm::vec3 at[8];
    int count = 0;
  };
  // What Track keeps of each object.
  struct Part {
    enum class Shape { Box, Sphere, Other };
    engine::Handle<engine::Collider> collider;
    Shape shape = Shape::Other;
    // The corners as last measured and what they were measured from: most props never move, and
    // while their placement's revision and their shape stay the same the corners do too.
    mutable Corners corners{};
    mutable std::uint64_t revision = 0;
    mutable glm::vec3 center{0.0f};
    mutable glm::vec3 extent{0.0f};
    mutable bool measured = false;
  };
  struct Tracked {
    engine::Handle<engine::GameObject> object;
    Sighting::Kind kind = Sighting::Kind::Fruit;
    // Every collider at or below the object, inactive ones too: which count is decided per scan.
    std::vector<Part> parts;
    engine::Handle<BrevoItemRotate> rotate;
    engine::Handle<PencilMoveLeftRight> mover;
  };

 private:
  std::vector<Tracked> tracked_;
  // The blade's colliders, looked up again only when its components change (by their ids).
  mutable std::vector<std::uint64_t> bladeComponents_;
  mutable std::vector<Part> bladeParts_;

  // The blade's colliders, in the order of its components; cached between calls.
  const std::vector<Part>& BladeParts(const engine::GameObject& blade) const;
  // What one obstacle costs a blade whose way past it runs from x = a where it meets it to x = b
  // where it leaves it: a penalty when that way comes too close, a small reward (negative cost)
  // for room to spare.
  static float ObstacleCost(float a, float b, float nearness, float xMin, float xMax);
};

}  // namespace brevo

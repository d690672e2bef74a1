#pragma once
// The game-facing face of the physics world: gravity and layers of the current engine.
#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine {

class Physics {
 public:
  // World gravity, (0, -9.81, 0) until changed; bodies with useGravity fall with it.
  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);

  // The layer of a name. "Default" is 0; any other name takes the next free layer on its first use,
  // so game code, templates and the collision matrix may name layers in any order. -1 (logged) for
  // an empty name or when all 32 are taken.
  static int LayerNameToIndex(std::string_view name);
  static std::string LayerToName(int layer);
  // Whether colliders on layers a and b pass through each other (no contacts, no notices).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine

#pragma once
// Cutting the fruit the blade touches: the cut by a vertical plane at the blade, the two halves
// thrown apart and gone after a while, the juice burst in the fruit's colour, the cutting sounds
// in turn, and the count of fruit that makes the level's reward. Owned by the run controller,
// whose timers carry the halves' and the bursts' ends.
#include "engine/core/Object.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Material;
}  // namespace engine

namespace brevo {

class FruitSlicer {
 public:
  // Cuts obj by the plane (point, normal), giving the cut faces the material; returns the two new
  // parts, or nothing when the plane misses the mesh, leaving obj as it is.
  using Cut = std::function<std::vector<engine::GameObject*>(engine::GameObject* obj, const glm::vec3& point,
                                                             const glm::vec3& normal,
                                                             const std::shared_ptr<engine::Material>& crossSection)>;

  // Halves and bursts live this long.
  static constexpr float SLICED_LIFETIME = 3.0f;
  // A cut moved onto a fruit the blade only grazes stays this far inside the skin, so that the
  // smaller half is a slice and not a sliver.
  static constexpr float CUT_INSET = 0.02f;
  static constexpr const char* SLICED_LAYER = "Ball";
  static constexpr int CUT_SOUNDS = 4;

  // Tuning (the scene may set others): the part of the cross-section texture used on cut faces
  // (x, y, width, height), and how the halves are thrown (the right half; the left one mirrored).
  glm::vec4 region{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec3 slicedPieceVelocity{5.0f, 2.0f, -2.0f};
  glm::vec3 slicedPieceAngularVelocity{0.0f, -20.0f, 0.0f};

  // Cuts the fruit where the blade passes, with cut (the run controller's slicer). A cut that
  // fails leaves the fruit whole and still counts, bursts and sounds.
  void SliceFruit(engine::GameObject* fruit, engine::GameObject* blade, engine::Component& timers, const Cut& cut);
  void AddSlicedFruitRigidBody(engine::GameObject* slicedFruit, bool left, engine::Component& timers) const;
  static glm::vec4 GetBombEffectColor(std::int32_t fruitId);
  // The engine's mesh slicer with region.
  std::vector<engine::GameObject*> Shatter(engine::GameObject* obj, const glm::vec3& worldPos,
                                           const glm::vec3& worldDir,
                                           const std::shared_ptr<engine::Material>& crossSection) const;

  // Fruit touched in this run (the result's base count) and the cuts so far (the next sound).
  std::int32_t collectedFruit() const { return collectedFruit_; }
  std::int32_t sliceIndex() const { return sliceIndex_; }

 private:
  void PlayBurst(std::int32_t fruitId, const glm::vec3& at, engine::GameObject* blade, engine::Component& timers) const;
  // The material of a kind's cut faces (nullptr: the slicer's default), looked up on its first cut.
  const std::shared_ptr<engine::Material>& FaceMaterial(std::int32_t fruitId);

  std::unordered_map<std::int32_t, std::shared_ptr<engine::Material>> faces_;

  std::int32_t collectedFruit_ = 0;
  std::int32_t sliceIndex_ = 0;
};

}  // namespace brevo

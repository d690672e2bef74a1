#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
// The hierarchy itself (who is whose child, sibling order) is owned by GameObject; Transform is the
// view of it that game code uses.
//
// World placement is cached. Changing a local value or the parent marks the object and everything
// under it stale; the next world query recomputes only the stale chain. A stale object's whole
// subtree is always stale, so marking stops at the first child already marked.
//
// revision() changes each time an object turns stale, which is the only way its world placement
// can change. Whoever mirrors the placement elsewhere (the physics world) reads the placement, keeps
// the revision, and while the revision is the same knows the placement is too, without reading it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkWorldStale();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkWorldStale();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkWorldStale();
  }
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const { return glm::vec3(World().matrix[3]); }
  glm::quat rotation() const { return World().rotation; }
  glm::vec3 lossyScale() const { return World().scale; }
  glm::vec3 eulerAngles() const;  // degrees
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees);

  // Changes whenever the world position, rotation or scale may have changed since they were last
  // read (a local change here or on an ancestor, or a new parent). Read the placement before
  // keeping it: a placement read later is the one the kept revision stands for.
  std::uint64_t revision() const { return revision_; }

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const { return World().matrix; }
  glm::mat4 worldToLocalMatrix() const { return WorldInverse(); }

  // The object's axes in world space: +Z forward, +X right, +Y up.
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  // Turns the object about a world-space point and axis by an angle in degrees.
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const;
  Transform* root() const;
  // Moves this object under newParent (nullptr: to the root of its scene). With worldPositionStays
  // the world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // Child by path of names separated by '/', e.g. "Panel/Claim/Label"; nullptr when absent.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;

  static glm::quat Euler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

 private:
  friend class GameObject;
  struct WorldPlacement {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // The inverse of matrix, made when first asked for: placing children in world space (the
    // physics writes its bodies back every step) asks for it often, their parent rarely moves.
    glm::mat4 inverse{1.0f};
    bool hasInverse = false;
  };

  const WorldPlacement& World() const {
    if (worldStale_) RefreshWorld();
    return world_;
  }
  void RefreshWorld() const;
  const glm::mat4& WorldInverse() const;
  // Called on every change of a local value or of the parent.
  void MarkWorldStale() {
    if (!worldStale_) MarkSubtreeStale();
  }
  void MarkSubtreeStale();

  GameObject* owner_;
  mutable WorldPlacement world_;
  mutable bool worldStale_ = true;
  std::uint64_t revision_ = 0;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace engine

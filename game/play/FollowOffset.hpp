#pragma once
// The plain follow shared by the two unlocked followers.
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include <glm/glm.hpp>

namespace brevo {

// Takes the offset to the target; false (nothing to follow) without a live target.
inline bool StartFollow(const engine::Transform& self, const engine::Handle<engine::GameObject>& target,
                        glm::vec3& offset) {
  engine::GameObject* t = target.Get();
  if (!t) return false;
  offset = t->transform()->position() - self.position();
  return true;
}

inline void Follow(engine::Transform& self, const engine::Handle<engine::GameObject>& target,
                   const glm::vec3& offset) {
  if (engine::GameObject* t = target.Get()) self.SetPosition(t->transform()->position() - offset);
}

}  // namespace brevo

#include "engine/render/Camera.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Device.hpp"
#include "engine/render/Renderer.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main() {
  Renderer* r = Renderer::TryGet();
  if (!r) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : r->cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag(MAIN_CAMERA_TAG)) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const { return Device::ScreenWidth() > 0 ? Device::ScreenWidth() : 1; }
int Camera::pixelHeight() const { return Device::ScreenHeight() > 0 ? Device::ScreenHeight() : 1; }

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::viewMatrix() const {
  const Transform* t = transform();
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  // GL's eye space looks down -Z; ours looks down +Z, so the view flips Z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * eye;
  // Behind the camera clip.w is negative; the division still gives a point, mirrored, as expected
  // of a projection, and z tells the caller it is behind.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x + 1.0f) * 0.5f, (1.0f - ndc.y) * 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, 1.0f - viewport.y * 2.0f);
  // Eye-space point at distance z in front: x = ndc.x * z * tan * aspect, y = ndc.y * z * tan.
  const glm::vec3 local(ndc.x * viewport.z * tanHalf * aspect(), ndc.y * viewport.z * tanHalf, viewport.z);
  return transform()->position() + transform()->rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
                               screen.z});
}

void Camera::ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const {
  origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  const glm::vec3 far = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
  direction = glm::normalize(far - origin);
}

void Camera::OnEnable() { Renderer::Get().Track(this); }
void Camera::OnDisable() {
  if (Renderer* r = Renderer::TryGet()) r->Untrack(this);
}

}  // namespace engine

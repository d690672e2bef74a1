#pragma once
// A perspective camera. It looks along its transform's +Z with +Y up, so a camera at z = -10 with no
// rotation sees +X to the right of the screen.
//
// Screen points are in pixels with the origin at the top-left corner and y going down (the frame of
// touches and of the UI), and z is the distance in world units in front of the camera along its
// forward axis. The screen is Device's screen size.
#include "engine/core/Component.hpp"

#include <glm/glm.hpp>

#include <string>

namespace engine {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear clearFlags = CameraClear::SolidColor;
  // Lower depths draw first when several cameras render.
  float depth = 0.0f;

  // The first active camera tagged "MainCamera", else the first active camera; nullptr when none.
  static Camera* main();

  float aspect() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // Viewport points: x, y in 0..1 from the top-left; z as above.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  // The ray from the camera through a screen point: origin on the near plane, unit direction.
  void ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const;

  // Pixel size the conversions use: Device's screen, which the renderer keeps equal to what it draws.
  int pixelWidth() const;
  int pixelHeight() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

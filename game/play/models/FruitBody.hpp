#pragma once
// The body of a fruit: a surface turned about the Y axis from a profile, top pole to bottom pole,
// with a relief that pushes the surface in or out by angle (ribs, creases, scales) and an optional
// warp of the finished points (a banana's bend). The skin texture wraps once around it.
#include "game/play/models/MeshBuilder.hpp"

#include <functional>

namespace brevo {

struct FruitBody {
  int rows = 24;
  int columns = 24;
  // t from 0 (top) to 1 (bottom): (distance from the axis, height). The poles are forced onto the axis.
  std::function<glm::vec2(float t)> profile;
  // Factor on the distance from the axis at t and angle a (radians).
  std::function<float(float t, float a)> relief = [](float, float) { return 1.0f; };
  std::function<glm::vec3(const glm::vec3&)> warp;
  float squashZ = 1.0f;

  void Add(MeshBuilder& b) const;
};

}  // namespace brevo

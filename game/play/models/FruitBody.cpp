#include "game/play/models/FruitBody.hpp"

#include "game/play/models/FruitMesh.hpp"
#include "game/play/models/Primitives.hpp"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace brevo {

void FruitBody::Add(MeshBuilder& b) const {
  SurfaceGrid g;
  g.rows = rows;
  g.columns = columns;
  g.position = [this](int row, int col) {
    const float t = static_cast<float>(row) / static_cast<float>(rows - 1);
    const float a = glm::two_pi<float>() * static_cast<float>(col) / static_cast<float>(columns);
    const glm::vec2 p = profile(t);
    const bool pole = row == 0 || row == rows - 1;
    const float r = pole ? 0.0f : p.x * relief(t, a);
    glm::vec3 v(r * std::cos(a), p.y, pole ? 0.0f : r * std::sin(a) * squashZ);
    if (pole) v.x = 0.0f;
    return warp ? warp(v) : v;
  };
  g.uv = [this](int row, int col) {
    return glm::vec2(static_cast<float>(col) / static_cast<float>(columns),
                     FruitMesh::BODY_V * static_cast<float>(row) / static_cast<float>(rows - 1));
  };
  Primitives::AddGrid(b, g);
}

}  // namespace brevo

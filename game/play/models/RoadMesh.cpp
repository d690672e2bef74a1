#include "game/play/models/RoadMesh.hpp"

#include "game/play/models/Primitives.hpp"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>

namespace brevo {
namespace {

constexpr float CREASE_DEGREES = 30.0f;
constexpr int BEND_SEGMENTS = 16;
const glm::vec4 RAIL_COLOR(1.0f);

std::vector<glm::vec2> Rect(float left, float right, float bottom, float top) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// The top face spans the texture's width; sides and ends take its edge column.
glm::vec2 SurfaceUv(float distance, int corner) {
  const float u = (corner == 1 || corner == 2) ? 1.0f : 0.0f;
  return {u, distance};
}

void AddPiece(MeshBuilder& b, const std::vector<PathFrame>& path, float width) {
  const float h = width * 0.5f;
  const auto white = [](int, int) { return glm::vec4(1.0f); };
  Primitives::AddSweep(b, path, Rect(-h, h, -RoadMesh::THICKNESS, 0.0f), SurfaceUv, white);
  b.BeginSubMesh();
  // Rails stand just inside the edges so that no rail edge coincides with a road edge.
  const float in = h - 0.01f, out = in - RoadMesh::RAIL_WIDTH;
  const auto railUv = [](float distance, int corner) { return glm::vec2(corner % 2, distance); };
  const auto railColor = [](int, int) { return RAIL_COLOR; };
  Primitives::AddSweep(b, path, Rect(-in, -out, 0.0f, RoadMesh::RAIL_HEIGHT), railUv, railColor);
  Primitives::AddSweep(b, path, Rect(out, in, 0.0f, RoadMesh::RAIL_HEIGHT), railUv, railColor);
}

}  // namespace

std::shared_ptr<engine::Mesh> RoadMesh::Straight(float length, float width, const std::string& name) {
  std::vector<PathFrame> path(2);
  path[1].point = {0, 0, length};
  path[1].distance = length;
  MeshBuilder b;
  AddPiece(b, path, width);
  return b.Build(name, CREASE_DEGREES);
}

std::shared_ptr<engine::Mesh> RoadMesh::Bend(BendSide side, float radius, float width, const std::string& name) {
  const float sign = side == BendSide::Left ? -1.0f : 1.0f;
  const glm::vec3 center(sign * radius, 0.0f, 0.0f);
  std::vector<PathFrame> path;
  for (int i = 0; i <= BEND_SEGMENTS; ++i) {
    const float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(BEND_SEGMENTS);
    PathFrame f;
    // From the centre out to the road: at the start that is -sign * X, the road's right is +X.
    const glm::vec3 out(-sign * std::cos(a), 0.0f, std::sin(a));
    f.point = center + out * radius;
    f.right = side == BendSide::Left ? out : -out;
    f.distance = radius * a;
    path.push_back(f);
  }
  MeshBuilder b;
  AddPiece(b, path, width);
  return b.Build(name, CREASE_DEGREES);
}

std::shared_ptr<engine::Mesh> RoadMesh::Rail(const std::string& name) {
  std::vector<PathFrame> path(2);
  path[1].point = {0, 0, 1};
  path[1].distance = 1.0f;
  MeshBuilder b;
  Primitives::AddSweep(
      b, path, Rect(-RAIL_WIDTH * 0.5f, RAIL_WIDTH * 0.5f, 0.0f, RAIL_HEIGHT),
      [](float d, int c) { return glm::vec2(c % 2, d); }, [](int, int) { return RAIL_COLOR; });
  return b.Build(name, CREASE_DEGREES);
}

}  // namespace brevo

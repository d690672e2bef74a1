#include "game/play/models/Primitives.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace brevo {

glm::vec4 Rgb(int r, int g, int b, int a) {
  return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
         255.0f;
}

void Primitives::AddGrid(MeshBuilder& b, const SurfaceGrid& g) {
  b.BeginShape();
  auto vertex = [&](int row, int col, const glm::vec4& color) {
    return ModelVertex{g.position(row, col % g.columns), g.uv(row, col), color};
  };
  for (int r = 0; r + 1 < g.rows; ++r) {
    for (int c = 0; c < g.columns; ++c) {
      const glm::vec4 color = g.color(r, c);
      b.AddQuad(vertex(r, c, color), vertex(r, c + 1, color), vertex(r + 1, c + 1, color), vertex(r + 1, c, color));
    }
  }
  b.EndShape();
}

void Primitives::AddSweep(MeshBuilder& b, const std::vector<PathFrame>& path, const std::vector<glm::vec2>& section,
                          const std::function<glm::vec2(float, int)>& uv,
                          const std::function<glm::vec4(int, int)>& color) {
  const int n = static_cast<int>(path.size());
  glm::vec2 mid(0.0f);
  for (const glm::vec2& p : section) mid += p;
  mid /= static_cast<float>(section.size());
  SurfaceGrid g;
  g.rows = n + 2;  // a cap pole at each end
  g.columns = static_cast<int>(section.size());
  auto frameOf = [&](int row) -> const PathFrame& { return path[static_cast<std::size_t>(std::clamp(row - 1, 0, n - 1))]; };
  g.position = [&](int row, int col) {
    const PathFrame& f = frameOf(row);
    const glm::vec2 p = (row == 0 || row == n + 1) ? mid : section[static_cast<std::size_t>(col)];
    return f.point + f.right * p.x + f.up * p.y;
  };
  g.uv = [&](int row, int col) { return uv(frameOf(row).distance, col); };
  g.color = [&](int band, int side) { return color(band - 1, side); };
  AddGrid(b, g);
}

void Primitives::AddBox(MeshBuilder& b, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                        const glm::mat4& m, const glm::vec2& uv) {
  const std::size_t first = b.triangleCount();
  b.BeginShape();
  const glm::vec3 h = size * 0.5f;
  auto corner = [&](int i) {
    return center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  };
  // Faces as corner bit patterns, counter-clockwise from outside.
  static const int FACES[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  static const glm::vec2 UV[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (const auto& f : FACES) {
    ModelVertex v[4];
    for (int k = 0; k < 4; ++k) v[k] = {corner(f[k]), uv.x < 0.0f ? UV[k] : uv, color};
    b.AddQuad(v[0], v[1], v[2], v[3]);
  }
  b.EndShape();
  b.Transform(first, m);
}

void Primitives::AddCylinder(MeshBuilder& b, float radiusBottom, float radiusTop, float height, int segments,
                             const glm::vec4& color, const glm::mat4& m, const glm::vec2& uv) {
  const std::size_t first = b.triangleCount();
  SurfaceGrid g;
  g.rows = 4;
  g.columns = segments;
  g.position = [=](int row, int col) {
    const float a = glm::two_pi<float>() * static_cast<float>(col) / static_cast<float>(segments);
    const float r = row == 1 ? radiusTop : row == 2 ? radiusBottom : 0.0f;
    const float y = row <= 1 ? height : 0.0f;
    return glm::vec3(r * std::cos(a), y, r * std::sin(a));
  };
  g.uv = [=](int, int) { return uv; };
  g.color = [=](int, int) { return color; };
  AddGrid(b, g);
  b.Transform(first, m);
}

void Primitives::AddEllipsoid(MeshBuilder& b, const glm::vec3& radii, int segments, int rings, const glm::vec4& color,
                              const glm::mat4& m, const glm::vec2& uv) {
  const std::size_t first = b.triangleCount();
  SurfaceGrid g;
  g.rows = rings + 1;
  g.columns = segments;
  g.position = [=](int row, int col) {
    const float t = glm::pi<float>() * static_cast<float>(row) / static_cast<float>(rings);
    const float a = glm::two_pi<float>() * static_cast<float>(col) / static_cast<float>(segments);
    const float s = (row == 0 || row == rings) ? 0.0f : std::sin(t);
    return glm::vec3(radii.x * s * std::cos(a), radii.y * std::cos(t), radii.z * s * std::sin(a));
  };
  g.uv = [=](int, int) { return uv; };
  g.color = [=](int, int) { return color; };
  AddGrid(b, g);
  b.Transform(first, m);
}

}  // namespace brevo

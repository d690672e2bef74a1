#pragma once
// Closed building blocks of the procedural models. Each call adds one closed surface to the builder
// (every edge shared by two triangles, faces outward).
#include "game/play/models/MeshBuilder.hpp"

#include <functional>

namespace brevo {

// A surface of `rows` rings of `columns` points each, closed around (the last column meets the
// first). Rows whose points all coincide are poles; a grid closed at both ends by poles is a closed
// surface. Positions take the column modulo `columns`, so the seam is exact; uv is asked for column
// `columns` too, so textures wrap. The colour is per band between two rows.
struct SurfaceGrid {
  int rows = 2;
  int columns = 3;
  std::function<glm::vec3(int row, int column)> position;
  std::function<glm::vec2(int row, int column)> uv = [](int, int) { return glm::vec2(0.5f); };
  std::function<glm::vec4(int band, int column)> color = [](int, int) { return glm::vec4(1.0f); };
};

// One place along a swept path: where it is, how far along, and which way its section's x and y point.
struct PathFrame {
  glm::vec3 point{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
};

class Primitives {
 public:
  static void AddGrid(MeshBuilder& b, const SurfaceGrid& grid);
  // A closed polygon `section` (x right, y up) swept along the path and capped at both ends.
  // uv(distance, corner) gives the texture point of a section corner (corner == size wraps);
  // color(segment, side) the colour of a band between two path frames (segment -1 and
  // path.size() - 1 are the caps).
  static void AddSweep(MeshBuilder& b, const std::vector<PathFrame>& path, const std::vector<glm::vec2>& section,
                       const std::function<glm::vec2(float distance, int corner)>& uv,
                       const std::function<glm::vec4(int segment, int side)>& color);
  // A box given by its centre and full size, then moved by m.
  static void AddBox(MeshBuilder& b, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                     const glm::mat4& m = glm::mat4(1.0f), const glm::vec2& uv = glm::vec2(0.5f));
  // A cylinder along +Y from y = 0 to height, capped, then moved by m; radiusTop 0 makes a cone.
  static void AddCylinder(MeshBuilder& b, float radiusBottom, float radiusTop, float height, int segments,
                          const glm::vec4& color, const glm::mat4& m = glm::mat4(1.0f),
                          const glm::vec2& uv = glm::vec2(0.5f));
  // An ellipsoid with the given half axes around the origin, then moved by m.
  static void AddEllipsoid(MeshBuilder& b, const glm::vec3& radii, int segments, int rings, const glm::vec4& color,
                           const glm::mat4& m = glm::mat4(1.0f), const glm::vec2& uv = glm::vec2(0.5f));
};

// Colours in 0..255 as the palette tables write them.
glm::vec4 Rgb(int r, int g, int b, int a = 255);

}  // namespace brevo

#pragma once
// A convex hull of few points for the collider of a cut half.
//
// A half of a 2,000-triangle fruit has about a thousand vertices; a physics hull of all of them is
// slow to build and slow to collide. This keeps the extreme vertices along a fixed set of 32
// directions, builds their hull, and then scales it about
// its centre just enough that every input point lies inside or on it, so the collider never
// undercuts the visible mesh. The scale stays within a few percent for round shapes.
#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class ConvexHull {
 public:
  static constexpr int DIRECTIONS = 32;

  // Empty input gives an empty hull. Flat or collinear input keeps its extreme points without facets.
  // Points that repeat earlier ones change nothing: a cut half's cap copies (see
  // MeshArrays::repeatedVertices) may be left out.
  static ConvexHull Build(std::span<const glm::vec3> points);

  const std::vector<glm::vec3>& points() const { return points_; }
  // The facets as planes: unit outward normal in xyz, and w such that dot(normal, x) <= w inside.
  const std::vector<glm::vec4>& planes() const { return planes_; }
  // The scale about the centre applied so that every input point is inside (1 when none stuck out).
  float inflation() const { return inflation_; }
  bool flat() const { return planes_.empty(); }
  // Inside or within tolerance of the facets; a flat hull contains nothing.
  bool Contains(const glm::vec3& p, float tolerance) const;

 private:
  std::vector<glm::vec3> points_;
  std::vector<glm::vec4> planes_;
  float inflation_ = 1.0f;
};

}  // namespace engine

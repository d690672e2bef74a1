#pragma once
// Triangulates a plane region bounded by closed loops of 2D points: several outlines, concave ones,
// holes in them and islands in the holes. Outlines and holes are told apart by orientation: the
// loop of largest area is an outline, loops turning the same way are outlines too, the others holes.
// Triangles come out turning the same way as the outlines did, so a caller that hands in loops of a
// known winding gets triangles of that winding back.
//
// Ear clipping, with every hole first joined to its outline by a bridge. Every loop point is kept
// (collinear ones too), so the triangles share their outer edges exactly with the loops and a cap
// built from them leaves no T-junction against the surface it closes. FanFromCentroid is the cheap
// way for a single loop that can be fanned from one point inside it, at the cost of that point.
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class PolygonTriangulator {
 public:
  // loops hold indices into points. Appends three indices into points per triangle to out.
  // False when a loop was unusable or an ear had to be forced (the result then still covers the
  // region but may overlap itself); the caller decides whether that is good enough.
  static bool Triangulate(const std::vector<glm::dvec2>& points, const std::vector<std::vector<std::uint32_t>>& loops,
                          std::vector<std::uint32_t>& out);

  // The region of one loop as a fan of triangles from its area centroid, when that is possible:
  // the loop goes round the centroid exactly once and every edge of it is clearly seen from there
  // turning the loop's way (a star-shaped region such as a convex one, or a nearly convex one with
  // shallow dents). Appends one triangle per edge to out, the centroid given as index `centre`
  // and the triangles turning the same way as the loop, and returns the centroid. Anything else
  // (a concave loop the centroid cannot see all of, one that winds round twice, one without area)
  // gives nullopt and leaves out as it was: Triangulate handles those.
  static std::optional<glm::dvec2> FanFromCentroid(const std::vector<glm::dvec2>& points, const std::vector<std::uint32_t>& loop,
                                                   std::uint32_t centre, std::vector<std::uint32_t>& out);

  // Twice the signed area (positive counter-clockwise).
  static double SignedArea2(const std::vector<glm::dvec2>& points, const std::vector<std::uint32_t>& loop);
};

}  // namespace engine

#include "engine/render/ConvexHull.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

struct Plane {
  glm::dvec3 n;  // outward
  double d;      // n.x <= d inside
};

// The corners of an icosahedron and of a dodecahedron (its dual): 32 directions spread evenly
// enough that no part of a round shape is far from one of them.
std::array<glm::vec3, ConvexHull::DIRECTIONS> MakeDirections() {
  const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f, inv = 1.0f / phi;
  std::array<glm::vec3, ConvexHull::DIRECTIONS> dirs{};
  std::size_t k = 0;
  auto add = [&](float a, float b, float c) {
    dirs[k++] = glm::normalize(glm::vec3(a, b, c));
    dirs[k++] = glm::normalize(glm::vec3(c, a, b));
    dirs[k++] = glm::normalize(glm::vec3(b, c, a));
  };
  for (float s1 : {-1.0f, 1.0f}) {
    for (float s2 : {-1.0f, 1.0f}) {
      add(0.0f, s1, s2 * phi);
      add(0.0f, s1 * phi, s2 * inv);
    }
  }
  for (int i = 0; i < 8; ++i) dirs[k++] = glm::normalize(glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  return dirs;
}

// Indices of the extreme input points, one per direction, without repeats.
std::vector<std::uint32_t> ExtremePoints(const std::vector<glm::vec3>& points) {
  static const auto dirs = MakeDirections();
  constexpr std::size_t K = ConvexHull::DIRECTIONS;
  // Directions side by side and no branch in the inner loop, so that it runs on vector lanes.
  float dx[K], dy[K], dz[K], best[K];
  std::uint32_t at[K];
  for (std::size_t k = 0; k < K; ++k) {
    dx[k] = dirs[k].x;
    dy[k] = dirs[k].y;
    dz[k] = dirs[k].z;
    best[k] = -INFINITY;
    at[k] = 0;
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float px = points[i].x, py = points[i].y, pz = points[i].z;
    const auto index = static_cast<std::uint32_t>(i);
    for (std::size_t k = 0; k < K; ++k) {
      const float d = px * dx[k] + py * dy[k] + pz * dz[k];
      const bool more = d > best[k];
      best[k] = more ? d : best[k];
      at[k] = more ? index : at[k];
    }
  }
  std::vector<std::uint32_t> out(at, at + K);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// For each plane f of the polytope {x : m_f.(x - c) <= 1}, the largest m_f.(p - c) over the points
// (at least 1) and the index of the point that reaches it (points.size() when none passes 1): how
// far the polytope must be scaled about c to hold each plane's farthest point.
struct Farthest {
  std::vector<float> scale;
  std::vector<std::uint32_t> at;
};
Farthest FarthestPerPlane(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& m, const glm::vec3& c) {
  const std::size_t f = m.size();
  std::vector<float> mx(f), my(f), mz(f);
  Farthest out{std::vector<float>(f, 1.0f), std::vector<std::uint32_t>(f, static_cast<std::uint32_t>(points.size()))};
  for (std::size_t k = 0; k < f; ++k) {
    mx[k] = m[k].x;
    my[k] = m[k].y;
    mz[k] = m[k].z;
  }
  float* best = out.scale.data();
  std::uint32_t* at = out.at.data();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float px = points[i].x - c.x, py = points[i].y - c.y, pz = points[i].z - c.z;
    const auto index = static_cast<std::uint32_t>(i);
    for (std::size_t k = 0; k < f; ++k) {
      const float r = mx[k] * px + my[k] * py + mz[k] * pz;
      const bool more = r > best[k];
      best[k] = more ? r : best[k];
      at[k] = more ? index : at[k];
    }
  }
  return out;
}

// The planes as m_f = n_f / h_f, h_f being the plane's distance from c (c inside).
template <class Planes>
std::vector<glm::vec3> ScaledNormals(const Planes& planes, const glm::dvec3& c) {
  std::vector<glm::vec3> m;
  m.reserve(planes.size());
  for (const auto& f : planes) m.push_back(glm::vec3(f.n / std::max(f.d - glm::dot(f.n, c), 1e-30)));
  return m;
}

// The hull's facet planes, grown one point at a time: each point that lies more than a hair above
// some facets replaces them by a fan from the edge loop around them. A point within the hair of a
// facet counts as inside, so the many coplanar points of a cut face cannot make slivers: the hair
// is well above the rounding of float input, which cut points carry. With a few dozen points this
// takes a few microseconds.
class Builder {
 public:
  explicit Builder(std::vector<glm::dvec3> pts) : p_(std::move(pts)) {
    glm::dvec3 lo = p_[0], hi = p_[0];
    for (const auto& q : p_) {
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
    eps_ = 1e-5 * std::max(glm::length(hi - lo), 1e-30);
  }

  // False when the points span no volume.
  bool Run() {
    std::array<std::size_t, 4> s{};
    if (!StartingTetrahedron(s)) return false;
    const glm::dvec3 inside = (p_[s[0]] + p_[s[1]] + p_[s[2]] + p_[s[3]]) * 0.25;
    const std::array<std::array<std::size_t, 3>, 4> sides = {
        {{s[0], s[1], s[2]}, {s[0], s[1], s[3]}, {s[0], s[2], s[3]}, {s[1], s[2], s[3]}}};
    for (auto [a, b, c] : sides) {
      if (glm::dot(glm::cross(p_[b] - p_[a], p_[c] - p_[a]), inside - p_[a]) > 0.0) std::swap(b, c);
      AddFace(a, b, c);
    }
    for (std::size_t i = 0; i < p_.size(); ++i) {
      if (i != s[0] && i != s[1] && i != s[2] && i != s[3]) AddPoint(i);
    }
    MergePlanes();
    return planes_.size() >= 4;
  }

  // Takes input points in as further candidates for corners.
  void Take(const std::vector<glm::vec3>& input, const std::vector<std::uint32_t>& which) {
    for (std::uint32_t i : which) {
      p_.push_back(glm::dvec3(input[i]));
      AddPoint(p_.size() - 1);
    }
    MergePlanes();
  }

  const std::vector<glm::dvec3>& points() const { return p_; }

  // A corner lies on three facets or more; a point inside a facet or an edge on fewer.
  bool IsCorner(std::size_t i) const {
    int on = 0;
    for (const Plane& f : planes_) on += std::abs(glm::dot(f.n, p_[i]) - f.d) <= eps_ ? 1 : 0;
    return on >= 3;
  }
  const std::vector<Plane>& planes() const { return planes_; }

 private:
  struct Face {
    std::size_t v[3];  // counter-clockwise seen from outside
    Plane plane;
  };

  // Facets in one plane (a flat cut face split into triangles) count as one.
  void MergePlanes() {
    planes_.clear();
    for (const Face& f : faces_) {
      bool same = false;
      for (const Plane& q : planes_) same = same || (glm::dot(q.n, f.plane.n) > 1.0 - 1e-9 && std::abs(q.d - f.plane.d) <= eps_);
      if (!same) planes_.push_back(f.plane);
    }
  }

  void AddFace(std::size_t a, std::size_t b, std::size_t c) {
    const glm::dvec3 n = glm::normalize(glm::cross(p_[b] - p_[a], p_[c] - p_[a]));
    faces_.push_back({{a, b, c}, {n, glm::dot(n, p_[a])}});
  }

  // Four points spanning the largest volume the extremes offer quickly: the two farthest apart
  // along x, the farthest from their line, the farthest from their plane.
  bool StartingTetrahedron(std::array<std::size_t, 4>& s) const {
    const std::size_t n = p_.size();
    if (n < 4) return false;
    std::size_t lo = 0, hi = 0;
    for (std::size_t i = 1; i < n; ++i) {
      if (p_[i].x < p_[lo].x) lo = i;
      if (p_[i].x > p_[hi].x) hi = i;
    }
    // All points may share x; then the farthest point from the first one does as well.
    if (glm::length(p_[hi] - p_[lo]) <= eps_) {
      hi = lo;
      for (std::size_t i = 0; i < n; ++i) {
        if (glm::length(p_[i] - p_[lo]) > glm::length(p_[hi] - p_[lo])) hi = i;
      }
      if (glm::length(p_[hi] - p_[lo]) <= eps_) return false;
    }
    const glm::dvec3 axis = glm::normalize(p_[hi] - p_[lo]);
    std::size_t third = lo;
    double best = eps_;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = glm::length(glm::cross(p_[i] - p_[lo], axis));
      if (d > best) best = d, third = i;
    }
    if (third == lo) return false;
    const glm::dvec3 normal = glm::normalize(glm::cross(p_[hi] - p_[lo], p_[third] - p_[lo]));
    std::size_t fourth = lo;
    best = eps_;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = std::abs(glm::dot(p_[i] - p_[lo], normal));
      if (d > best) best = d, fourth = i;
    }
    if (fourth == lo) return false;
    s = {lo, hi, third, fourth};
    return true;
  }

  void AddPoint(std::size_t i) {
    // Directed edges of the facets the point sees; an edge whose reverse is not among them lies on
    // the loop around the seen region.
    edges_.clear();
    std::size_t kept = 0;
    for (std::size_t f = 0; f < faces_.size(); ++f) {
      const Face& face = faces_[f];
      if (glm::dot(face.plane.n, p_[i]) - face.plane.d > eps_) {
        for (int e = 0; e < 3; ++e) edges_.push_back({face.v[e], face.v[(e + 1) % 3]});
      } else {
        faces_[kept++] = face;
      }
    }
    if (edges_.empty()) return;  // inside, or within the hair of the surface
    faces_.resize(kept);
    for (const auto& [a, b] : edges_) {
      const bool inner = std::any_of(edges_.begin(), edges_.end(), [a = a, b = b](const auto& e) { return e.first == b && e.second == a; });
      if (!inner) AddFace(a, b, i);
    }
  }

  std::vector<glm::dvec3> p_;
  std::vector<Face> faces_;
  std::vector<std::pair<std::size_t, std::size_t>> edges_;
  std::vector<Plane> planes_;
  double eps_ = 0.0;
};

// How far the hull may be scaled about its centre to hold every input point before the farthest
// ones become corners themselves, and how many rounds of that there are at most.
constexpr float MAX_SCALE = 1.25f;
constexpr int OUTLIER_PASSES = 4;

}  // namespace

ConvexHull ConvexHull::Build(const std::vector<glm::vec3>& points) {
  ConvexHull hull;
  if (points.empty()) return hull;
  const std::vector<std::uint32_t> picked = ExtremePoints(points);
  std::vector<glm::dvec3> reduced;
  for (std::uint32_t i : picked) reduced.push_back(points[i]);
  Builder builder(std::move(reduced));
  if (!builder.Run()) {
    for (const auto& p : builder.points()) hull.points_.push_back(glm::vec3(p));
    return hull;
  }
  // Scale about the centre until no input point sticks out: the plane of facet f scaled by s sits
  // at s * h_f from the centre, so s must reach n_f.(p - c) / h_f for every point p. Round shapes
  // need little; a thin slice, whose centre lies close to its faces, would be blown up, so the
  // points that would need too much become corners themselves and the hull is measured again.
  glm::dvec3 c(0.0);
  float s = 1.0f;
  for (int pass = 0;; ++pass) {
    hull.points_.clear();
    for (std::size_t i = 0; i < builder.points().size(); ++i) {
      if (builder.IsCorner(i)) hull.points_.push_back(glm::vec3(builder.points()[i]));
    }
    c = glm::dvec3(0.0);
    for (const auto& p : hull.points_) c += glm::dvec3(p);
    c /= static_cast<double>(hull.points_.size());
    const Farthest far = FarthestPerPlane(points, ScaledNormals(builder.planes(), c), glm::vec3(c));
    s = *std::max_element(far.scale.begin(), far.scale.end());
    if (s <= MAX_SCALE || pass == OUTLIER_PASSES) break;
    std::vector<std::uint32_t> outliers;
    for (std::size_t f = 0; f < far.scale.size(); ++f) {
      if (far.scale[f] > MAX_SCALE) outliers.push_back(far.at[f]);
    }
    std::sort(outliers.begin(), outliers.end());
    outliers.erase(std::unique(outliers.begin(), outliers.end()), outliers.end());
    builder.Take(points, outliers);
  }
  const glm::vec3 cf(c);
  if (s > 1.0f) s *= 1.0f + 1e-6f;  // rounding must not leave the farthest point a hair outside
  for (auto& p : hull.points_) p = cf + (p - cf) * s;
  for (const Plane& f : builder.planes()) {
    const double h = f.d - glm::dot(f.n, c);
    hull.planes_.push_back(glm::vec4(glm::vec3(f.n), static_cast<float>(glm::dot(f.n, c) + h * s)));
  }
  hull.inflation_ = s;
  return hull;
}

bool ConvexHull::Contains(const glm::vec3& p, float tolerance) const {
  if (planes_.empty()) return false;
  for (const glm::vec4& f : planes_) {
    if (glm::dot(glm::vec3(f), p) - f.w > tolerance) return false;
  }
  return true;
}

}  // namespace engine

#include "engine/render/ConvexHull.hpp"

#include <algorithm>
#include <array>
#include <cmath>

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

// The smallest scale about c of the polytope {x : m_f.(x - c) <= 1} that holds every point:
// the largest m_f.(p - c). Per-plane maxima over the points keep the inner loop branch-free.
float CoveringScale(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& m, const glm::vec3& c) {
  const std::size_t f = m.size();
  std::vector<float> mx(f), my(f), mz(f), best(f, 1.0f);
  for (std::size_t k = 0; k < f; ++k) {
    mx[k] = m[k].x;
    my[k] = m[k].y;
    mz[k] = m[k].z;
  }
  for (const glm::vec3& p : points) {
    const float px = p.x - c.x, py = p.y - c.y, pz = p.z - c.z;
    for (std::size_t k = 0; k < f; ++k) best[k] = std::max(best[k], mx[k] * px + my[k] * py + mz[k] * pz);
  }
  return *std::max_element(best.begin(), best.end());
}

// The hull's facet planes, found by brute force over point triples: with at most 32 points that is
// quick, and unlike an incremental hull it cannot be thrown off by the many coplanar points of a
// cut face.
class Builder {
 public:
  explicit Builder(const std::vector<glm::dvec3>& pts) : p_(pts) {
    glm::dvec3 lo = p_[0], hi = p_[0];
    for (const auto& q : p_) {
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
    eps_ = 1e-7 * std::max(glm::length(hi - lo), 1e-30);
    // Coordinates side by side, so that the side test of a triple runs over blocks of points.
    for (const auto& q : p_) {
      xs_.push_back(q.x);
      ys_.push_back(q.y);
      zs_.push_back(q.z);
    }
  }

  // False when the points span no volume.
  bool Run() {
    const std::size_t n = p_.size();
    bool volume = false;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        for (std::size_t k = j + 1; k < n; ++k) volume = Try(i, j, k) || volume;
      }
    }
    return volume && planes_.size() >= 4;
  }

  // A corner lies on three facets or more; a point inside a facet or an edge on fewer.
  bool IsCorner(std::size_t i) const {
    int on = 0;
    for (const Plane& f : planes_) on += std::abs(glm::dot(f.n, p_[i]) - f.d) <= eps_ ? 1 : 0;
    return on >= 3;
  }
  const std::vector<Plane>& planes() const { return planes_; }

 private:
  bool Try(std::size_t i, std::size_t j, std::size_t k) {
    const glm::dvec3 cr = glm::cross(p_[j] - p_[i], p_[k] - p_[i]);
    const double len = glm::length(cr);
    if (len <= eps_ * eps_) return false;
    glm::dvec3 nrm = cr / len;
    double d = glm::dot(nrm, p_[i]);
    bool above = false, below = false;
    const std::size_t n = p_.size();
    for (std::size_t start = 0; start < n; start += BLOCK) {
      const std::size_t end = std::min(n, start + BLOCK);
      int up = 0, down = 0;
      for (std::size_t q = start; q < end; ++q) {
        const double s = nrm.x * xs_[q] + nrm.y * ys_[q] + nrm.z * zs_[q] - d;
        up |= s > eps_;
        down |= s < -eps_;
      }
      above = above || up;
      below = below || down;
      if (above && below) return true;
    }
    if (!above && !below) return false;  // every point on this plane
    if (above) nrm = -nrm, d = -d;
    for (const Plane& f : planes_) {
      if (glm::dot(f.n, nrm) > 1.0 - 1e-9 && std::abs(f.d - d) <= eps_) return true;
    }
    planes_.push_back({nrm, d});
    return true;
  }

  const std::vector<glm::dvec3>& p_;
  static constexpr std::size_t BLOCK = 8;
  std::vector<double> xs_, ys_, zs_;
  std::vector<Plane> planes_;
  double eps_ = 0.0;
};

}  // namespace

ConvexHull ConvexHull::Build(const std::vector<glm::vec3>& points) {
  ConvexHull hull;
  if (points.empty()) return hull;
  const std::vector<std::uint32_t> picked = ExtremePoints(points);
  std::vector<glm::dvec3> reduced;
  for (std::uint32_t i : picked) reduced.push_back(points[i]);
  Builder builder(reduced);
  if (!builder.Run()) {
    for (const auto& p : reduced) hull.points_.push_back(glm::vec3(p));
    return hull;
  }
  for (std::size_t i = 0; i < reduced.size(); ++i) {
    if (builder.IsCorner(i)) hull.points_.push_back(glm::vec3(reduced[i]));
  }
  // Scale about the centre until no input point sticks out: the plane of facet f scaled by s sits
  // at s * h_f from the centre, so s must reach n_f.(p - c) / h_f for every point p.
  glm::dvec3 c(0.0);
  for (const auto& p : hull.points_) c += glm::dvec3(p);
  c /= static_cast<double>(hull.points_.size());
  std::vector<glm::vec3> scaled;
  for (const Plane& f : builder.planes()) {
    const double h = f.d - glm::dot(f.n, c);
    scaled.push_back(glm::vec3(f.n / std::max(h, 1e-30)));
  }
  const glm::vec3 cf(c);
  float s = CoveringScale(points, scaled, cf);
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

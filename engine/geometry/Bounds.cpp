#include "engine/geometry/Bounds.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

// Four points at a time are three 4-float vectors whose lanes take x, y and z in turn: twelve
// running minima and maxima without a chain of dependent steps.
Bounds BoundsOf(std::span<const glm::vec3> points) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "points are packed floats");
  const std::size_t n = points.size();
  if (n == 0) return {};
  const char* bytes = reinterpret_cast<const char*>(points.data());
  float lx = points[0].x, ly = points[0].y, lz = points[0].z, hx = lx, hy = ly, hz = lz;
  std::size_t k = 0;
#if defined(__GNUC__)
  using F4 = float __attribute__((vector_size(16)));
  if (n >= 8) {
    F4 l0, l1, l2, h0, h1, h2;
    std::memcpy(&l0, bytes, 16), std::memcpy(&l1, bytes + 16, 16), std::memcpy(&l2, bytes + 32, 16);
    h0 = l0, h1 = l1, h2 = l2;
    for (k = 4; k + 4 <= n; k += 4) {
      F4 a, b, c;
      const char* at = bytes + k * sizeof(glm::vec3);
      std::memcpy(&a, at, 16), std::memcpy(&b, at + 16, 16), std::memcpy(&c, at + 32, 16);
      l0 = a < l0 ? a : l0, l1 = b < l1 ? b : l1, l2 = c < l2 ? c : l2;
      h0 = a > h0 ? a : h0, h1 = b > h1 ? b : h1, h2 = c > h2 ? c : h2;
    }
    float l[12], h[12];
    std::memcpy(l, &l0, 16), std::memcpy(l + 4, &l1, 16), std::memcpy(l + 8, &l2, 16);
    std::memcpy(h, &h0, 16), std::memcpy(h + 4, &h1, 16), std::memcpy(h + 8, &h2, 16);
    for (int j = 0; j < 12; j += 3) {
      lx = std::min(lx, l[j]), ly = std::min(ly, l[j + 1]), lz = std::min(lz, l[j + 2]);
      hx = std::max(hx, h[j]), hy = std::max(hy, h[j + 1]), hz = std::max(hz, h[j + 2]);
    }
  }
#endif
  for (; k < n; ++k) {
    const glm::vec3& p = points[k];
    lx = p.x < lx ? p.x : lx, ly = p.y < ly ? p.y : ly, lz = p.z < lz ? p.z : lz;
    hx = p.x > hx ? p.x : hx, hy = p.y > hy ? p.y : hy, hz = p.z > hz ? p.z : hz;
  }
  return Bounds::FromMinMax({lx, ly, lz}, {hx, hy, hz});
}

}  // namespace engine

#include "engine/geometry/Bounds.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine {

#if defined(__GNUC__) && defined(__x86_64__)
namespace {
// Eight points at a time are three 8-float vectors whose lanes take x, y and z in turn, on a
// processor that has the 8-float instructions. Takes lo and hi down and up over points[0, count),
// count a multiple of eight.
__attribute__((target("avx"))) void WideMinMax(const float* f, std::size_t count, float* lo, float* hi) {
  using F8 = float __attribute__((vector_size(32)));
  F8 l[3], h[3];
  for (int r = 0; r < 3; ++r) std::memcpy(&l[r], f + 8 * r, sizeof(F8)), h[r] = l[r];
  for (std::size_t k = 8; k < count; k += 8) {
#if defined(__clang__)
#pragma unroll
#else
#pragma GCC unroll 3
#endif
    for (int r = 0; r < 3; ++r) {
      F8 a;
      std::memcpy(&a, f + 3 * k + 8 * static_cast<std::size_t>(r), sizeof a);
      l[r] = a < l[r] ? a : l[r];
      h[r] = a > h[r] ? a : h[r];
    }
  }
  float ls[24], hs[24];
  std::memcpy(ls, l, sizeof ls);
  std::memcpy(hs, h, sizeof hs);
  for (int j = 0; j < 24; j += 3) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = ls[j + a] < lo[a] ? ls[j + a] : lo[a];
      hi[a] = hs[j + a] > hi[a] ? hs[j + a] : hi[a];
    }
  }
}
bool HasWide() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}
}  // namespace
#endif

// Four points at a time are three 4-float vectors whose lanes take x, y and z in turn: twelve
// running minima and maxima without a chain of dependent steps.
Bounds BoundsOf(std::span<const glm::vec3> points) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "points are packed floats");
  const std::size_t n = points.size();
  if (n == 0) return {};
  const char* bytes = reinterpret_cast<const char*>(points.data());
  float lx = points[0].x, ly = points[0].y, lz = points[0].z, hx = lx, hy = ly, hz = lz;
  std::size_t k = 0;
#if defined(__GNUC__) && defined(__x86_64__)
  if (n >= 16 && HasWide()) {
    float lo[3] = {lx, ly, lz}, hi[3] = {hx, hy, hz};
    k = n & ~std::size_t{7};
    WideMinMax(reinterpret_cast<const float*>(points.data()), k, lo, hi);
    lx = lo[0], ly = lo[1], lz = lo[2], hx = hi[0], hy = hi[1], hz = hi[2];
  }
#endif
#if defined(__GNUC__)
  using F4 = float __attribute__((vector_size(16)));
  if (k == 0 && n >= 8) {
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

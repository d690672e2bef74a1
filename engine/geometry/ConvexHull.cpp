#include "engine/geometry/ConvexHull.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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

// The points side by side, x, y and z in columns of their own (less an offset), padded to whole
// blocks of eight with NaN, which loses every comparison: the loops below run four or eight points
// to a vector without a tail of their own.
struct Columns {
  std::unique_ptr<float[]> storage;  // x, y and z one after the other; never zeroed, always written
  std::size_t n = 0, padded = 0, capacity = 0;
  const float* x = nullptr;
  const float* y = nullptr;
  const float* z = nullptr;
};
void Reserve(Columns& out, std::size_t n) {
  out.n = n;
  out.padded = (out.n + 7) & ~std::size_t{7};
  if (out.capacity < out.padded) {
    out.storage.reset(new float[3 * out.padded]);
    out.capacity = out.padded;
  }
  out.x = out.storage.get();
  out.y = out.x + out.padded;
  out.z = out.y + out.padded;
}
// The points as they are; four at a time are three 4-float loads turned round into x, y and z.
void ToColumns(std::span<const glm::vec3> points, Columns& out) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "points are packed floats");
  Reserve(out, points.size());
  float* x = out.storage.get();
  float* y = x + out.padded;
  float* z = y + out.padded;
  const glm::vec3* src = points.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  const float* f = reinterpret_cast<const float*>(src);
  for (; i + 4 <= out.n; i += 4) {
    // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
    const __m128 r0 = _mm_loadu_ps(f + 3 * i), r1 = _mm_loadu_ps(f + 3 * i + 4), r2 = _mm_loadu_ps(f + 3 * i + 8);
    const __m128 x2y2x3y3 = _mm_shuffle_ps(r1, r2, _MM_SHUFFLE(2, 1, 3, 2));
    const __m128 y0z0y1 = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(0, 0, 2, 1));
    const __m128 z0z1 = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(1, 1, 2, 2));
    const __m128 z2z3 = _mm_shuffle_ps(r2, r2, _MM_SHUFFLE(3, 0, 3, 0));
    _mm_storeu_ps(x + i, _mm_shuffle_ps(r0, x2y2x3y3, _MM_SHUFFLE(2, 0, 3, 0)));
    _mm_storeu_ps(y + i, _mm_shuffle_ps(y0z0y1, x2y2x3y3, _MM_SHUFFLE(3, 1, 2, 0)));
    _mm_storeu_ps(z + i, _mm_shuffle_ps(z0z1, z2z3, _MM_SHUFFLE(1, 0, 2, 0)));
  }
#endif
  for (; i < out.n; ++i) x[i] = src[i].x, y[i] = src[i].y, z[i] = src[i].z;
  for (i = out.n; i < out.padded; ++i) x[i] = y[i] = z[i] = NAN;
}
// The same points less an offset (x - offset.x and so on, NaN padding kept).
void Shifted(const Columns& in, const glm::vec3& offset, Columns& out) {
  Reserve(out, in.n);
  const float o[3] = {offset.x, offset.y, offset.z};
  const float* from[3] = {in.x, in.y, in.z};
  float* to[3] = {out.storage.get(), out.storage.get() + out.padded, out.storage.get() + 2 * out.padded};
  for (int a = 0; a < 3; ++a) {
#if defined(__SSE2__)
    const __m128 v = _mm_set1_ps(o[a]);
    for (std::size_t i = 0; i < in.padded; i += 4) _mm_storeu_ps(to[a] + i, _mm_sub_ps(_mm_loadu_ps(from[a] + i), v));
#else
    for (std::size_t i = 0; i < in.padded; ++i) to[a][i] = from[a][i] - o[a];
#endif
  }
}

#if defined(__GNUC__)
using F4 = float __attribute__((vector_size(16)));
// Eight floats: used only by functions built for the 8-float instructions.
using F8 = float __attribute__((vector_size(32)));
#endif

#if defined(__GNUC__) && defined(__x86_64__)
// Whether the processor has the 8-float instructions, which the widest loops use when it does.
bool HasWide() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}
#endif

// Along one direction d, the largest and the smallest d.p over the points and the first point (in
// input order) that reaches each, as a plain loop over the points in turn would find them; NaN
// loses every comparison. With none at all, -inf and +inf at point 0.
struct Extremes {
  float hi = -INFINITY, lo = INFINITY;
  std::uint32_t atHi = 0, atLo = 0;
};
Extremes ScalarExtremes(const Columns& p, float dx, float dy, float dz) {
  Extremes e;
  for (std::size_t i = 0; i < p.padded; ++i) {
    const float d = p.x[i] * dx + p.y[i] * dy + p.z[i] * dz;
    if (d > e.hi) e.hi = d, e.atHi = static_cast<std::uint32_t>(i);
    if (d < e.lo) e.lo = d, e.atLo = static_cast<std::uint32_t>(i);
  }
  return e;
}
// Four points to a vector. Each lane keeps its own first extremes and the lanes then settle ties by
// index. The index rides along as a float (exact below 2^24): ANDed with the lane's "better" mask
// and taken as the larger of that and the index held, it becomes the new index exactly when the
// lane improved, since indices only grow. Max and min take the held value on NaN and on ties, as
// the loop's strict comparisons do.
Extremes AlongDirection(const Columns& p, float dx, float dy, float dz) {
#if defined(__SSE2__)
  constexpr std::size_t EXACT_INDICES = std::size_t{1} << 24;
  if (p.padded >= EXACT_INDICES) return ScalarExtremes(p, dx, dy, dz);
  const std::size_t blocks = p.padded / 4;
  const __m128 vx = _mm_set1_ps(dx), vy = _mm_set1_ps(dy), vz = _mm_set1_ps(dz), step = _mm_set1_ps(4.0f);
  __m128 top = _mm_set1_ps(-INFINITY), bottom = _mm_set1_ps(INFINITY), atTop = _mm_setzero_ps(), atBottom = atTop;
  __m128 index = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
  for (std::size_t b = 0; b < blocks; ++b, index = _mm_add_ps(index, step)) {
    const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(p.x + 4 * b), vx), _mm_mul_ps(_mm_loadu_ps(p.y + 4 * b), vy)),
                                _mm_mul_ps(_mm_loadu_ps(p.z + 4 * b), vz));
    atTop = _mm_max_ps(_mm_and_ps(index, _mm_cmpgt_ps(d, top)), atTop);
    atBottom = _mm_max_ps(_mm_and_ps(index, _mm_cmplt_ps(d, bottom)), atBottom);
    top = _mm_max_ps(d, top);
    bottom = _mm_min_ps(d, bottom);
  }
  float tops[4], bottoms[4], atTops[4], atBottoms[4];
  _mm_storeu_ps(tops, top), _mm_storeu_ps(bottoms, bottom), _mm_storeu_ps(atTops, atTop), _mm_storeu_ps(atBottoms, atBottom);
  Extremes e;
  for (int l = 0; l < 4; ++l) {
    const auto hiAt = static_cast<std::uint32_t>(atTops[l]), loAt = static_cast<std::uint32_t>(atBottoms[l]);
    if (tops[l] > e.hi || (tops[l] == e.hi && hiAt < e.atHi)) e.hi = tops[l], e.atHi = hiAt;
    if (bottoms[l] < e.lo || (bottoms[l] == e.lo && loAt < e.atLo)) e.lo = bottoms[l], e.atLo = loAt;
  }
  return e;
#else
  return ScalarExtremes(p, dx, dy, dz);
#endif
}

// The directions by pairs: each listed once, with whether its exact opposite is among them too.
// Along -d every product and sum is that along d turned round, exactly, so one pass over the
// points finds the extremes of both.
struct Direction {
  glm::vec3 d;
  bool opposite;
};
std::vector<Direction> PairedDirections() {
  const auto dirs = MakeDirections();
  std::vector<Direction> out;
  std::vector<bool> taken(dirs.size(), false);
  for (std::size_t k = 0; k < dirs.size(); ++k) {
    if (taken[k]) continue;
    taken[k] = true;
    bool opposite = false;
    for (std::size_t j = k + 1; j < dirs.size() && !opposite; ++j) {
      if (!taken[j] && dirs[j] == -dirs[k]) opposite = taken[j] = true;
    }
    out.push_back({dirs[k], opposite});
  }
  return out;
}

#if defined(__GNUC__) && defined(__SSE2__)
F4 Splat(float v) { return F4{v, v, v, v}; }
F4 Load(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Along two directions at once, the largest and the smallest d.p over the points (NaN loses every
// comparison); the points of a block are loaded once for both. After every CHUNK blocks the running
// extremes of each lane are kept: the first chunk after which a lane holds the final value is the
// chunk where that value first occurs.
constexpr std::size_t CHUNK = 16;
struct Trail {
  std::vector<F4> kept;  // per chunk: largest and smallest along each direction in turn
  std::size_t chunks = 0;
};
constexpr std::size_t LANES = 4;  // directions to a pass
// One pass over the points, W to a step in vectors V. Inlined into each caller, so that a caller
// built for the 8-float instructions runs it with them; both widths do the same products, sums and
// comparisons, so they find the same values. With eight lanes, each lane's running extremes are
// kept together with those of the lane four on, which holds the same: whichever of the two first
// reaches the final value does so in the chunk where it first occurs.
template <class V, int W>
[[gnu::always_inline]] inline void ValuesAlongIn(const Columns& p, const glm::vec3* d, Extremes* e, Trail& trail) {
  static_assert(W == 4 || W == 8, "the trail keeps four lanes a direction");
  V dx[LANES], dy[LANES], dz[LANES], hi[LANES], lo[LANES];
  for (std::size_t j = 0; j < LANES; ++j) {
    for (int l = 0; l < W; ++l) {
      dx[j][l] = d[j].x, dy[j][l] = d[j].y, dz[j][l] = d[j].z;
      hi[j][l] = -INFINITY, lo[j][l] = INFINITY;
    }
  }
  // The columns are padded to a multiple of eight points.
  const std::size_t points = p.padded, span = 4 * CHUNK;
  trail.chunks = (points + span - 1) / span;
  if (trail.kept.size() < 2 * LANES * trail.chunks) trail.kept.resize(2 * LANES * trail.chunks);
  for (std::size_t c = 0; c < trail.chunks; ++c) {
    const std::size_t end = std::min(points, (c + 1) * span);
    for (std::size_t i = c * span; i < end; i += W) {
      V x, y, z;
      std::memcpy(&x, p.x + i, sizeof x);
      std::memcpy(&y, p.y + i, sizeof y);
      std::memcpy(&z, p.z + i, sizeof z);
#if defined(__clang__)
#pragma unroll
#else
#pragma GCC unroll 4
#endif
      for (std::size_t j = 0; j < LANES; ++j) {
        const V r = x * dx[j] + y * dy[j] + z * dz[j];
        hi[j] = r > hi[j] ? r : hi[j];
        lo[j] = r < lo[j] ? r : lo[j];
      }
    }
    F4* kept = &trail.kept[2 * LANES * c];
    for (std::size_t j = 0; j < LANES; ++j) {
      for (int l = 0; l < 4; ++l) {
        if constexpr (W == 8) {
          kept[2 * j][l] = hi[j][l] > hi[j][l + 4] ? hi[j][l] : hi[j][l + 4];
          kept[2 * j + 1][l] = lo[j][l] < lo[j][l + 4] ? lo[j][l] : lo[j][l + 4];
        } else {
          kept[2 * j][l] = hi[j][l];
          kept[2 * j + 1][l] = lo[j][l];
        }
      }
    }
  }
  for (std::size_t j = 0; j < LANES; ++j) {
    for (int l = 0; l < W; ++l) {
      e[j].hi = hi[j][l] > e[j].hi ? hi[j][l] : e[j].hi;
      e[j].lo = lo[j][l] < e[j].lo ? lo[j][l] : e[j].lo;
    }
  }
}

void ValuesAlong(const Columns& p, const glm::vec3* d, Extremes* e, Trail& trail) {
  ValuesAlongIn<F4, 4>(p, d, e, trail);
}

#if defined(__x86_64__)
// The same, eight points to a step on a processor that has the 8-float instructions.
__attribute__((target("avx"))) void ValuesAlongWide(const Columns& p, const glm::vec3* d, Extremes* e, Trail& trail) {
  ValuesAlongIn<F8, 8>(p, d, e, trail);
}
#endif

// The first point at which d.p, computed as above, takes `value` (which some point takes): looked
// for only in the chunk where the trail first holds it. `slot` says which of the trail's four.
std::uint32_t FirstAt(const Columns& p, const glm::vec3& d, float value, const Trail& trail, std::size_t slot) {
  const F4 v = Splat(value);
  std::size_t c = 0;
  while (c + 1 < trail.chunks && _mm_movemask_ps(_mm_cmpeq_ps(trail.kept[2 * LANES * c + slot], v)) == 0) ++c;
  const F4 vx = Splat(d.x), vy = Splat(d.y), vz = Splat(d.z);
  const std::size_t end = std::min(p.padded, (c + 1) * CHUNK * 4);
  for (std::size_t i = c * CHUNK * 4; i < end; i += 4) {
    const F4 r = Load(p.x + i) * vx + Load(p.y + i) * vy + Load(p.z + i) * vz;
    const int at = _mm_movemask_ps(_mm_cmpeq_ps(r, v));
    if (at != 0) return static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(__builtin_ctz(static_cast<unsigned>(at)));
  }
  return 0;
}
#endif

// Indices of the extreme input points, one per direction, without repeats: for each direction the
// first point (in input order) that lies farthest along it, as a plain loop over the points would
// pick it. The extreme values come first, two directions to a pass, and then the first point that
// takes each, which is found part way through the points.
std::vector<std::uint32_t> ExtremePoints(const Columns& points) {
  static const std::vector<Direction> dirs = PairedDirections();
  std::vector<std::uint32_t> out;
  out.reserve(ConvexHull::DIRECTIONS);
  std::vector<Extremes> e(dirs.size());
#if defined(__GNUC__) && defined(__SSE2__)
  Trail trail;
  auto settle = [&](std::size_t k, std::size_t slot) {
    // A value no point beat (all NaN) leaves a plain loop at point 0.
    e[k].atHi = e[k].hi != -INFINITY ? FirstAt(points, dirs[k].d, e[k].hi, trail, slot) : 0;
    e[k].atLo = e[k].lo != INFINITY ? FirstAt(points, dirs[k].d, e[k].lo, trail, slot + 1) : 0;
  };
  for (std::size_t k = 0; k < dirs.size(); k += LANES) {
    // A last pass short of directions repeats its first one and drops what it finds for it.
    glm::vec3 d[LANES];
    Extremes found[LANES];
    const std::size_t count = std::min(LANES, dirs.size() - k);
    for (std::size_t j = 0; j < LANES; ++j) d[j] = dirs[k + (j < count ? j : 0)].d;
#if defined(__x86_64__)
    if (HasWide()) ValuesAlongWide(points, d, found, trail);
    else ValuesAlong(points, d, found, trail);
#else
    ValuesAlong(points, d, found, trail);
#endif
    for (std::size_t j = 0; j < count; ++j) {
      e[k + j].hi = found[j].hi, e[k + j].lo = found[j].lo;
      settle(k + j, 2 * j);
    }
  }
#else
  for (std::size_t k = 0; k < dirs.size(); ++k) e[k] = AlongDirection(points, dirs[k].d.x, dirs[k].d.y, dirs[k].d.z);
#endif
  for (std::size_t k = 0; k < dirs.size(); ++k) {
    out.push_back(e[k].atHi);
    if (dirs[k].opposite) out.push_back(e[k].atLo);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// For each plane f of the polytope {x : m_f.(x - c) <= 1}, the largest m_f.(p - c) over the points
// (at least 1): how far the polytope must be scaled about c to hold each plane's farthest point;
// and, for the planes that would need more than `limit`, the first point that reaches it
// (points.size() for the others). The points come as columns less c; four planes share each pass
// over them.
struct Farthest {
  std::vector<float> scale;
  std::vector<std::uint32_t> at;
};
#if defined(__GNUC__)
// The largest of 1 and g[j].p over the points for four planes g, W points to a step in vectors V;
// inlined into each caller, as the passes above.
template <class V, int W>
[[gnu::always_inline]] inline void LargestAlongIn(const Columns& p, const glm::vec3* g, float* best) {
  V m[12], t[4];
  for (int j = 0; j < 4; ++j) {
    for (int l = 0; l < W; ++l) {
      m[3 * j][l] = g[j].x, m[3 * j + 1][l] = g[j].y, m[3 * j + 2][l] = g[j].z;
      t[j][l] = 1.0f;
    }
  }
  for (std::size_t i = 0; i < p.padded; i += W) {
    V x, y, z;
    std::memcpy(&x, p.x + i, sizeof x);
    std::memcpy(&y, p.y + i, sizeof y);
    std::memcpy(&z, p.z + i, sizeof z);
#if defined(__clang__)
#pragma unroll
#else
#pragma GCC unroll 4
#endif
    for (int j = 0; j < 4; ++j) {
      const V r = m[3 * j] * x + m[3 * j + 1] * y + m[3 * j + 2] * z;
      t[j] = r > t[j] ? r : t[j];
    }
  }
  for (int j = 0; j < 4; ++j) {
    for (int l = 0; l < W; ++l) best[j] = t[j][l] > best[j] ? t[j][l] : best[j];
  }
}
#endif

// Four points to a step.
void LargestAlong(const Columns& p, const glm::vec3* g, float* best) {
#if defined(__GNUC__)
  LargestAlongIn<F4, 4>(p, g, best);
#else
  for (std::size_t i = 0; i < p.padded; ++i) {
    for (int j = 0; j < 4; ++j) {
      const float r = g[j].x * p.x[i] + g[j].y * p.y[i] + g[j].z * p.z[i];
      best[j] = r > best[j] ? r : best[j];
    }
  }
#endif
}

#if defined(__GNUC__) && defined(__x86_64__)
// Eight points to a step on a processor that has the 8-float instructions: the same products, sums
// and comparisons as four to a step, so the same values.
__attribute__((target("avx"))) void LargestAlongWide(const Columns& p, const glm::vec3* g, float* best) {
  LargestAlongIn<F8, 8>(p, g, best);
}
#endif

Farthest FarthestPerPlane(const Columns& p, const std::vector<glm::vec3>& m, float limit) {
  const std::size_t f = m.size();
  Farthest out{std::vector<float>(f, 1.0f), std::vector<std::uint32_t>(f, static_cast<std::uint32_t>(p.n))};
  for (std::size_t k0 = 0; k0 < f; k0 += 4) {
    // A missing plane of the last group has a zero normal: 0 never passes 1.
    glm::vec3 g[4] = {};
    for (std::size_t j = 0; j < 4 && k0 + j < f; ++j) g[j] = m[k0 + j];
    float best[4] = {1.0f, 1.0f, 1.0f, 1.0f};
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasWide()) LargestAlongWide(p, g, best);
    else LargestAlong(p, g, best);
#else
    LargestAlong(p, g, best);
#endif
    for (std::size_t j = 0; j < 4 && k0 + j < f; ++j) {
      out.scale[k0 + j] = best[j];
      // Only the few planes that need too much want their point: found again by the same arithmetic.
      if (best[j] > limit) out.at[k0 + j] = AlongDirection(p, g[j].x, g[j].y, g[j].z).atHi;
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
    // A hull of n points has at most 2n - 4 facets.
    faces_.reserve(2 * p_.size() + 8);
    planes_.reserve(2 * p_.size() + 8);
    edges_.reserve(64);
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
  void Take(std::span<const glm::vec3> input, const std::vector<std::uint32_t>& which) {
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
    for (std::size_t f = 0; f < planes_.size() && on < 3; ++f) {
      on += std::abs(glm::dot(planes_[f].n, p_[i]) - planes_[f].d) <= eps_ ? 1 : 0;
    }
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
      for (std::size_t k = 0; k < planes_.size() && !same; ++k) {
        same = glm::dot(planes_[k].n, f.plane.n) > 1.0 - 1e-9 && std::abs(planes_[k].d - f.plane.d) <= eps_;
      }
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
        if (kept != f) faces_[kept] = face;
        ++kept;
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

ConvexHull ConvexHull::Build(std::span<const glm::vec3> points) {
  ConvexHull hull;
  if (points.empty()) return hull;
  Columns original, columns;
  ToColumns(points, original);
  const std::vector<std::uint32_t> picked = ExtremePoints(original);
  std::vector<glm::dvec3> reduced;
  reduced.reserve(picked.size() + 16);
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
  hull.points_.reserve(builder.points().size());
  for (int pass = 0;; ++pass) {
    hull.points_.clear();
    for (std::size_t i = 0; i < builder.points().size(); ++i) {
      if (builder.IsCorner(i)) hull.points_.push_back(glm::vec3(builder.points()[i]));
    }
    c = glm::dvec3(0.0);
    for (const auto& p : hull.points_) c += glm::dvec3(p);
    c /= static_cast<double>(hull.points_.size());
    Shifted(original, glm::vec3(c), columns);
    const Farthest far = FarthestPerPlane(columns, ScaledNormals(builder.planes(), c), MAX_SCALE);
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
  hull.planes_.reserve(builder.planes().size());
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

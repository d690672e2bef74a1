#include "engine/geometry/MeshSlicer.hpp"

#include "engine/geometry/PolygonTriangulator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr int UPPER = 0;
constexpr int LOWER = 1;
// Distances within this fraction of the mesh's depth along the normal count as on the plane.
constexpr float ON_PLANE = 1e-6f;
// Outline points closer than this fraction of the outline's size are one point: the same edge of a
// solid is often stored twice (UV and normal seams) and each copy is cut on its own.
constexpr double WELD = 1e-6;
// Where a vertex lies. A face ORs its corners' codes: ABOVE or BELOW only when wholly on that side.
constexpr std::uint32_t ABOVE = 1, BELOW = 2, ON = 3;
// A vertex's place: its code in the top two bits, its index in the half on its side (the upper one
// when on the plane) below them, so that sorting a face needs one load per corner.
constexpr int CODE_SHIFT = 30;
constexpr std::uint32_t INDEX_MASK = (std::uint32_t{1} << CODE_SHIFT) - 1;
// Meshes up to this size leave their scratch space to the thread's next cut; bigger ones free it.
constexpr std::size_t KEEP_VERTICES = std::size_t{1} << 15, KEEP_INDICES = std::size_t{1} << 17;

struct Corner {
  std::uint32_t vertex;
  int plane;  // outline point, -1 off the plane
};

using Edge = std::pair<int, int>;

// Scratch storage whose size only ever grows, so that a cut reuses what the last one left instead
// of allocating and clearing it again. What it holds is stale: callers write before they read.
template <class T>
T* Space(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
  return v.data();
}

// Where a sub-mesh's faces went: [begin, end) into the plain and the piece indices of each half
// and into the list of faces the plane touches.
struct SubRange {
  std::size_t plain[2][2];
  std::size_t pieces[2][2];
  std::size_t crossing[2];
};

// Everything a cut needs besides its results.
struct Scratch {
  std::vector<float> dist;
  std::vector<std::uint32_t> place;    // code and index, see CODE_SHIFT
  std::vector<std::uint32_t> lowerOf;  // a vertex on the plane: its index in the lower half
  std::vector<int> planePoint;         // a vertex on the plane: its outline point
  // The source vertices each half keeps, as runs of consecutive ones: where each run starts and
  // ends, in turn. Models list a ring or a strip of vertices together, so runs are long and each
  // is copied in one go.
  std::vector<std::uint32_t> runs[2];
  std::vector<std::uint32_t> planeVertices;
  std::vector<std::uint32_t> plain[2];   // mapped indices of the faces wholly on one side
  std::vector<std::uint32_t> pieces[2];  // indices of what the other faces give each half
  std::vector<std::uint32_t> crossing;   // first index of each face the plane touches
  std::vector<SubRange> subs;
  std::vector<glm::vec3> cutPos, cutNormal;
  std::vector<glm::vec2> cutUv;
  std::vector<glm::vec4> cutColor;
  // Cuts made so far by their edge's lower vertex, as lists through cutNext: 1 + the newest cut,
  // 0 for none.
  std::vector<std::uint32_t> cutHead;
  std::vector<std::uint32_t> cutLo, cutHi, cutNext;
  std::vector<float> cutT;  // where along its edge each cut lies
  std::vector<float> cutSpan, cutNx, cutNy, cutNz;
  std::vector<Edge> planeEdges[2];  // directed, raw outline points
  std::vector<glm::dvec2> raw;
  std::vector<std::uint64_t> order;
  std::vector<int> weld;
  std::vector<glm::dvec2> points2d;
  std::vector<glm::vec3> points3d;
  std::vector<int> capNext;  // the simple outline: each point's one cap edge, -1 for none
  std::vector<char> hasOut, seen;
  std::vector<int> first, next, capFirst;  // any other outline: edges sorted by point
  std::vector<Edge> welded, surface, capRaw;
  std::vector<Edge> capEdges[2];
  std::vector<char> used;
  std::vector<std::vector<std::uint32_t>> loops[2];
  std::vector<std::uint32_t> tris[2];
  std::vector<int> capOf[2];
  std::vector<std::uint32_t> capIds[2];
  std::vector<glm::vec3> capPos[2];
  std::vector<glm::vec2> capUv[2];
  bool busy = false;
};

// A cut's scratch space: the thread's own, kept for its next cut, or a fresh one while that is in
// use (a cut started from inside another, should a log sink ever do that).
class ScratchLease {
 public:
  explicit ScratchLease(bool keep) : keep_(keep) {
    thread_local Scratch cached;
    if (cached.busy) {
      own_ = std::make_unique<Scratch>();
      scratch_ = own_.get();
    } else {
      scratch_ = &cached;
    }
    scratch_->busy = true;
  }
  ~ScratchLease() {
    if (own_) return;
    if (keep_) scratch_->busy = false;
    else *scratch_ = Scratch{};
  }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  Scratch& operator*() const { return *scratch_; }

 private:
  std::unique_ptr<Scratch> own_;
  Scratch* scratch_ = nullptr;
  bool keep_;
};

// Sorts edges by first point, then second: a counting sort on the first (points are numbered
// densely) and an insertion sort within each point's few edges. Point p's edges end up in
// out[first[p], first[p + 1]).
void SortEdges(const std::vector<Edge>& in, std::size_t points, std::vector<int>& firstStore, std::vector<int>& nextStore,
               std::vector<Edge>& out) {
  int* first = Space(firstStore, points + 1);
  std::fill(first, first + points + 1, 0);
  for (const Edge& e : in) ++first[e.first + 1];
  for (std::size_t p = 0; p < points; ++p) first[p + 1] += first[p];
  int* next = Space(nextStore, points);
  std::copy(first, first + points, next);
  out.resize(in.size());
  for (const Edge& e : in) out[static_cast<std::size_t>(next[e.first]++)] = e;
  for (std::size_t p = 0; p < points; ++p) {
    for (int i = first[p] + 1; i < first[p + 1]; ++i) {
      const Edge e = out[static_cast<std::size_t>(i)];
      int j = i;
      for (; j > first[p] && out[static_cast<std::size_t>(j - 1)].second > e.second; --j) {
        out[static_cast<std::size_t>(j)] = out[static_cast<std::size_t>(j - 1)];
      }
      out[static_cast<std::size_t>(j)] = e;
    }
  }
}

// dist[i] = (p[i] - point).normal for each of the n points, computed as glm::dot does it, and lo and
// hi taken down and up to the smallest and largest of them (NaN passed over). Four points at a time
// are three 4-float loads, turned round into their x, y and z.
void SignedDistances(const glm::vec3* p, std::size_t n, const glm::vec3& point, const glm::vec3& normal, float* dist,
                     float& lo, float& hi) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "points are packed floats");
  std::size_t i = 0;
#if defined(__SSE2__)
  if (n >= 4) {
    const float* f = reinterpret_cast<const float*>(p);
    const __m128 ox = _mm_set1_ps(point.x), oy = _mm_set1_ps(point.y), oz = _mm_set1_ps(point.z);
    const __m128 nx = _mm_set1_ps(normal.x), ny = _mm_set1_ps(normal.y), nz = _mm_set1_ps(normal.z);
    __m128 low = _mm_set1_ps(lo), high = _mm_set1_ps(hi);
    for (; i + 4 <= n; i += 4) {
      // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
      const __m128 r0 = _mm_loadu_ps(f + 3 * i), r1 = _mm_loadu_ps(f + 3 * i + 4), r2 = _mm_loadu_ps(f + 3 * i + 8);
      const __m128 x2y2x3y3 = _mm_shuffle_ps(r1, r2, _MM_SHUFFLE(2, 1, 3, 2));
      const __m128 y0z0y1 = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(0, 0, 2, 1));
      const __m128 z0z1 = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(1, 1, 2, 2));
      const __m128 z2z3 = _mm_shuffle_ps(r2, r2, _MM_SHUFFLE(3, 0, 3, 0));
      const __m128 x = _mm_shuffle_ps(r0, x2y2x3y3, _MM_SHUFFLE(2, 0, 3, 0));
      const __m128 y = _mm_shuffle_ps(y0z0y1, x2y2x3y3, _MM_SHUFFLE(3, 1, 2, 0));
      const __m128 z = _mm_shuffle_ps(z0z1, z2z3, _MM_SHUFFLE(1, 0, 2, 0));
      const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(x, ox), nx), _mm_mul_ps(_mm_sub_ps(y, oy), ny)),
                                  _mm_mul_ps(_mm_sub_ps(z, oz), nz));
      _mm_storeu_ps(dist + i, d);
      // As std::min and std::max below: the value held wins ties and NaN.
      low = _mm_min_ps(d, low);
      high = _mm_max_ps(d, high);
    }
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low), _mm_storeu_ps(highs, high);
    for (int l = 0; l < 4; ++l) lo = std::min(lo, lows[l]), hi = std::max(hi, highs[l]);
  }
#endif
  for (; i < n; ++i) {
    const float d = glm::dot(p[i] - point, normal);
    dist[i] = d;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// a[k] /= b[k] for the n numbers.
void Divide(float* a, const float* b, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  for (; k + 4 <= n; k += 4) _mm_storeu_ps(a + k, _mm_div_ps(_mm_loadu_ps(a + k), _mm_loadu_ps(b + k)));
#endif
  for (; k < n; ++k) a[k] /= b[k];
}

// The n vectors (x[k], y[k], z[k]) made unit length as v / glm::length(v) does it, where that
// length is more than 1e-12; shorter ones are left as they are.
void Normalize(float* x, float* y, float* z, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128 tiny = _mm_set1_ps(1e-12f);
  for (; k + 4 <= n; k += 4) {
    const __m128 vx = _mm_loadu_ps(x + k), vy = _mm_loadu_ps(y + k), vz = _mm_loadu_ps(z + k);
    const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy)), _mm_mul_ps(vz, vz)));
    const __m128 use = _mm_cmpgt_ps(len, tiny);
    auto pick = [&](__m128 v) { return _mm_or_ps(_mm_and_ps(use, _mm_div_ps(v, len)), _mm_andnot_ps(use, v)); };
    _mm_storeu_ps(x + k, pick(vx));
    _mm_storeu_ps(y + k, pick(vy));
    _mm_storeu_ps(z + k, pick(vz));
  }
#endif
  for (; k < n; ++k) {
    const glm::vec3 v(x[k], y[k], z[k]);
    const float len = glm::length(v);
    if (len > 1e-12f) x[k] = v.x / len, y[k] = v.y / len, z[k] = v.z / len;
  }
}

// Appends the runs of src listed in runs (count entries: where each starts and ends, in turn) to
// out, whose capacity must hold them: one copy per run, with nothing written twice.
template <class T>
void AppendRuns(std::vector<T>& out, const T* src, const std::uint32_t* runs, std::size_t count) {
  for (std::size_t k = 0; k < count; k += 2) out.insert(out.end(), src + runs[k], src + runs[k + 1]);
}

class Cutter {
 public:
  Cutter(const MeshView& src, const glm::vec3& point, const glm::vec3& normal, const SliceOptions& options, Scratch& scratch,
         SliceResult& result)
      : src_(src), point_(point), normal_(normal), options_(options), s_(scratch), result_(result) {
    hasNormals_ = !src.normals.empty();
    hasUvs_ = !src.uvs.empty();
    hasColors_ = !src.colors.empty();
    // u x v = normal; v follows world up where it can, so the cap texture stands upright.
    const glm::vec3 ref = std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    axisU_ = glm::normalize(glm::cross(ref, normal));
    axisV_ = glm::cross(normal, axisU_);
  }

  // Fills the result's halves, or says why there are none.
  void Run() {
    if (!Classify() || !SortFaces() || !CutFaces()) return;
    if (triangles_[UPPER] == 0 || triangles_[LOWER] == 0) return;
    WeldOutline();
    if (!Loops(UPPER)) return;
    // Both caps are usually one outline seen from either side: triangulate it once. They differ
    // only where a face of the mesh lies in the plane (or has an edge in it) and so closes one
    // half alone; until such a face, every edge in the plane came in a pair, one for each half.
    bool mirrored = !oneSided_;
    if (oneSided_) {
      if (!Loops(LOWER)) return;
      mirrored = Mirrored(s_.capEdges[UPPER], s_.capEdges[LOWER]);
    }
    // A mirrored lower cap is the upper one with its triangles turned round, on the same vertices.
    Triangulate(UPPER);
    CapVertices(UPPER);
    if (!mirrored) {
      Triangulate(LOWER);
      CapVertices(LOWER);
    }
    result_.halves.emplace();
    Finish(UPPER, UPPER, false, result_.halves->upper);
    Finish(LOWER, mirrored ? UPPER : LOWER, mirrored, result_.halves->lower);
  }

 private:
  // Distances, each vertex's side, and where it goes in the half (or halves) that keep it.
  // Numbering a half's vertices in one pass over the faces, as they are first used, costs more: a
  // vertex has about six corners, so the test for "seen yet" runs six times as often as this pass
  // does per vertex, and it is unpredictable: measured so, the whole cut took 1.4 to 2.5 times the
  // instructions it takes with this pass and the gathered copies in Finish, and longer.
  bool Classify() {
    const std::size_t n = src_.positions.size();
    const glm::vec3* P = src_.positions.data();
    float* dist = Space(s_.dist, n);
    float lo = 0.0f, hi = 0.0f;
    SignedDistances(P, n, point_, normal_, dist, lo, hi);
    const float eps = ON_PLANE * std::max(hi - lo, 1e-20f);
    // Room up to the next power of two, filled with "on the plane": an index too big for the mesh
    // but below that reads a face onto the list for CutFaces, which checks the few it gets, and one
    // beyond it is seen by a single test of the face's three indices together (see SortFaces).
    std::uint32_t* place = Space(s_.place, std::bit_ceil(n));
    std::fill(place + n, place + std::bit_ceil(n), ON << CODE_SHIFT);
    std::uint32_t* lowerOf = Space(s_.lowerOf, n);
    int* planePoint = Space(s_.planePoint, n);
    std::uint32_t* runsUpper = Space(s_.runs[UPPER], n + 1);
    std::uint32_t* runsLower = Space(s_.runs[LOWER], n + 1);
    std::uint32_t* planeVertices = Space(s_.planeVertices, n);
    std::uint32_t nu = 0, nl = 0, np = 0, inUpper = 0, inLower = 0;
    std::size_t ru = 0, rl = 0;
#if defined(__GNUC__)
#define BREVO_INLINE __attribute__((always_inline))
#else
#define BREVO_INLINE
#endif
    auto one = [&](std::size_t i) BREVO_INLINE {
      const float d = dist[i];
      const std::uint32_t c = d > eps ? ABOVE : (d < -eps ? BELOW : ON);
      const auto v = static_cast<std::uint32_t>(i);
      const std::uint32_t ku = c & 1u, kl = c >> 1;
      // Written every time, counted only where a run starts or ends: the next write overwrites it.
      runsUpper[ru] = v;
      runsLower[rl] = v;
      ru += ku ^ inUpper;
      rl += kl ^ inLower;
      inUpper = ku, inLower = kl;
      place[i] = c << CODE_SHIFT | (c == BELOW ? nl : nu);
      if (c == ON) {
        lowerOf[i] = nl;
        planePoint[i] = static_cast<int>(np);
        planeVertices[np++] = v;
      }
      nu += ku;
      nl += kl;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four vertices on the side of the one before them, which is most of them, need no run
    // bookkeeping: they only take the next four numbers of their half.
    const __m128 above = _mm_set1_ps(eps), below = _mm_set1_ps(-eps);
    const __m128i step = _mm_setr_epi32(0, 1, 2, 3);
    for (; i + 4 <= n; i += 4) {
      const __m128 d = _mm_loadu_ps(dist + i);
      const int up = _mm_movemask_ps(_mm_cmpgt_ps(d, above)), down = _mm_movemask_ps(_mm_cmplt_ps(d, below));
      if (up == 0xf && inUpper && !inLower) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(place + i),
                         _mm_add_epi32(_mm_set1_epi32(static_cast<int>(ABOVE << CODE_SHIFT | nu)), step));
        nu += 4;
      } else if (down == 0xf && inLower && !inUpper) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(place + i),
                         _mm_add_epi32(_mm_set1_epi32(static_cast<int>(BELOW << CODE_SHIFT | nl)), step));
        nl += 4;
      } else {
        for (std::size_t j = i; j < i + 4; ++j) one(j);
      }
    }
#endif
    for (; i < n; ++i) one(i);
    const auto end = static_cast<std::uint32_t>(n);
    runsUpper[ru] = end, runsLower[rl] = end;
    runCount_[UPPER] = ru + inUpper;
    runCount_[LOWER] = rl + inLower;
    kept_[UPPER] = nu;
    kept_[LOWER] = nl;
    onPlane_ = np;
    return nu > np && nl > np;
  }

  // Faces wholly on one side (no corner on the plane either) only have their indices mapped; the
  // few others are listed for CutFaces.
  bool SortFaces() {
    const std::size_t faces = IndexCount(src_) / 3, subs = src_.subMeshes.size();
    const std::size_t room = std::bit_ceil(src_.positions.size());
    std::uint32_t* upper = Space(s_.plain[UPPER], 3 * faces);
    std::uint32_t* lower = Space(s_.plain[LOWER], 3 * faces);
    std::uint32_t* crossing = Space(s_.crossing, faces);
    SubRange* ranges = Space(s_.subs, subs);
    const std::uint32_t* place = s_.place.data();
    std::size_t nu = 0, nl = 0, nc = 0;
    for (std::size_t s = 0; s < subs; ++s) {
      SubRange& r = ranges[s];
      r.plain[UPPER][0] = nu, r.plain[LOWER][0] = nl, r.crossing[0] = nc;
      const std::uint32_t* v = src_.subMeshes[s].data();
      const std::size_t count = src_.subMeshes[s].size();
      for (std::size_t t = 0; t < count; t += 3) {
        const std::uint32_t ia = v[t], ib = v[t + 1], ic = v[t + 2];
        // All three below the power of two that place covers; the rest of the check is CutFaces'.
        if ((ia | ib | ic) >= room) [[unlikely]] return Bad();
        const std::uint32_t a = place[ia], b = place[ib], c = place[ic];
        const std::uint32_t face = (a | b | c) >> CODE_SHIFT;
        if (face == ABOVE) {
          upper[nu] = a & INDEX_MASK, upper[nu + 1] = b & INDEX_MASK, upper[nu + 2] = c & INDEX_MASK;
          nu += 3;
        } else if (face == BELOW) {
          lower[nl] = a & INDEX_MASK, lower[nl + 1] = b & INDEX_MASK, lower[nl + 2] = c & INDEX_MASK;
          nl += 3;
        } else {
          crossing[nc++] = static_cast<std::uint32_t>(t);
        }
      }
      r.plain[UPPER][1] = nu, r.plain[LOWER][1] = nl, r.crossing[1] = nc;
    }
    triangles_[UPPER] = nu / 3;
    triangles_[LOWER] = nl / 3;
    crossingFaces_ = nc;
    return true;
  }

  bool Bad() {
    result_.error = "not cut, " + MeshProblem(src_);
    return false;
  }

  bool CutFaces() {
    const std::size_t nc = crossingFaces_;
    // Every index out of range went on the list (see Classify): all are checked before any face
    // is cut, since cutting one may read all the others (CoplanarHalf).
    const std::uint32_t* crossing = s_.crossing.data();
    const std::size_t n = src_.positions.size();
    for (std::size_t s = 0; s < src_.subMeshes.size(); ++s) {
      const SubRange& r = s_.subs[s];
      const std::uint32_t* v = src_.subMeshes[s].data();
      for (std::size_t k = r.crossing[0]; k < r.crossing[1]; ++k) {
        const std::uint32_t t = crossing[k];
        if (v[t] >= n || v[t + 1] >= n || v[t + 2] >= n) return Bad();
      }
    }
    // A face the plane touches cuts at most two edges, gives either half at most two faces, and
    // gives the halves at most three edges in the plane between them.
    cutHead_ = Space(s_.cutHead, src_.positions.size());
    std::fill(cutHead_, cutHead_ + src_.positions.size(), 0u);
    cutLo_ = Space(s_.cutLo, 2 * nc);
    cutHi_ = Space(s_.cutHi, 2 * nc);
    cutT_ = Space(s_.cutT, 2 * nc);
    cutNext_ = Space(s_.cutNext, 2 * nc);
    cutPos_ = Space(s_.cutPos, 2 * nc);
    cutNormal_ = hasNormals_ ? Space(s_.cutNormal, 2 * nc) : nullptr;
    cutUv_ = Space(s_.cutUv, 2 * nc);
    cutColor_ = hasColors_ ? Space(s_.cutColor, 2 * nc) : nullptr;
    for (int h = 0; h < 2; ++h) {
      pieces_[h] = Space(s_.pieces[h], 6 * nc);
      planeEdges_[h] = Space(s_.planeEdges[h], 3 * nc);
    }
    for (std::size_t s = 0; s < src_.subMeshes.size(); ++s) {
      SubRange& r = s_.subs[s];
      const std::uint32_t* v = src_.subMeshes[s].data();
      for (int h = 0; h < 2; ++h) r.pieces[h][0] = pieceCount_[h];
      for (std::size_t k = r.crossing[0]; k < r.crossing[1]; ++k) {
        const std::uint32_t t = crossing[k];
        CutTriangle(v[t], v[t + 1], v[t + 2]);
      }
      for (int h = 0; h < 2; ++h) r.pieces[h][1] = pieceCount_[h];
    }
    Interpolate();
    return true;
  }

  std::uint32_t Code(std::uint32_t i) const { return s_.place[i] >> CODE_SHIFT; }
  // Vertex i's index in half h, which keeps it.
  std::uint32_t Vertex(int h, std::uint32_t i) const {
    const std::uint32_t place = s_.place[i];
    return h == LOWER && place >> CODE_SHIFT == ON ? s_.lowerOf[i] : place & INDEX_MASK;
  }
  Corner Keep(int h, std::uint32_t i) const { return {Vertex(h, i), Code(i) == ON ? s_.planePoint[i] : -1}; }

  // The cut of edge (a, b): made once per edge so that both triangles on it share the new vertex.
  // Every cut gives both halves a vertex, after the ones they keep, and the outline a point, after
  // the vertices on the plane.
  std::uint32_t Cut(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
    for (std::uint32_t k = cutHead_[lo]; k != 0; k = cutNext_[k - 1]) {
      if (cutHi_[k - 1] == hi) return k - 1;
    }
    const auto k = static_cast<std::uint32_t>(cuts_++);
    cutLo_[k] = lo;
    cutHi_[k] = hi;
    cutNext_[k] = cutHead_[lo];
    cutHead_[lo] = k + 1;
    return k;
  }

  // The new vertices of the cuts, made once all are known: with nothing to look up on the way,
  // the divisions and square roots go four cuts to a step.
  void Interpolate() {
    const std::size_t n = cuts_;
    const float* dist = s_.dist.data();
    float* t = cutT_;
    float* below = Space(s_.cutSpan, n);
    for (std::size_t k = 0; k < n; ++k) {
      const float lo = dist[cutLo_[k]];
      t[k] = lo;
      below[k] = lo - dist[cutHi_[k]];
    }
    Divide(t, below, n);
    const glm::vec3* P = src_.positions.data();
    for (std::size_t k = 0; k < n; ++k) cutPos_[k] = glm::mix(P[cutLo_[k]], P[cutHi_[k]], t[k]);
    if (hasNormals_) {
      const glm::vec3* N = src_.normals.data();
      float* x = Space(s_.cutNx, n);
      float* y = Space(s_.cutNy, n);
      float* z = Space(s_.cutNz, n);
      for (std::size_t k = 0; k < n; ++k) {
        const glm::vec3 nm = glm::mix(N[cutLo_[k]], N[cutHi_[k]], t[k]);
        x[k] = nm.x, y[k] = nm.y, z[k] = nm.z;
      }
      Normalize(x, y, z, n);
      for (std::size_t k = 0; k < n; ++k) cutNormal_[k] = {x[k], y[k], z[k]};
    }
    if (hasUvs_) {
      const glm::vec2* U = src_.uvs.data();
      for (std::size_t k = 0; k < n; ++k) cutUv_[k] = glm::mix(U[cutLo_[k]], U[cutHi_[k]], t[k]);
    } else {
      std::fill(cutUv_, cutUv_ + n, glm::vec2(0.0f));
    }
    if (hasColors_) {
      const glm::vec4* C = src_.colors.data();
      for (std::size_t k = 0; k < n; ++k) cutColor_[k] = glm::mix(C[cutLo_[k]], C[cutHi_[k]], t[k]);
    }
  }

  std::uint32_t CutVertex(int h, std::uint32_t cut) const { return kept_[h] + cut; }
  int CutPoint(std::uint32_t cut) const { return static_cast<int>(onPlane_ + cut); }

  void Face(int h, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t* out = pieces_[h] + pieceCount_[h];
    out[0] = a, out[1] = b, out[2] = c;
    pieceCount_[h] += 3;
    ++triangles_[h];
  }
  void PlaneEdge(int h, int from, int to) { planeEdges_[h][planeEdgeCount_[h]++] = {from, to}; }

  // A face with a corner or more on the plane but none across it; returns how many edges in the
  // plane it gave its half.
  int Emit(int h, const Corner& a, const Corner& b, const Corner& c) {
    Face(h, a.vertex, b.vertex, c.vertex);
    const Corner* cs[3] = {&a, &b, &c};
    int edges = 0;
    for (int k = 0; k < 3; ++k) {
      const Corner& p = *cs[k];
      const Corner& q = *cs[(k + 1) % 3];
      if (p.plane >= 0 && q.plane >= 0) PlaneEdge(h, p.plane, q.plane), ++edges;
    }
    return edges;
  }

  static int HalfOf(std::uint32_t code) { return code == ABOVE ? UPPER : LOWER; }

  // A face lying in the plane closes the half it faces away from; which way is out follows from the
  // sign of the mesh's volume, so either winding works.
  int CoplanarHalf(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (windingSign_ == 0) {
      double v = 0.0;
      for (const auto& idx : src_.subMeshes) {
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
          v += glm::dot(src_.positions[idx[t]], glm::cross(src_.positions[idx[t + 1]], src_.positions[idx[t + 2]]));
        }
      }
      windingSign_ = v >= 0.0 ? 1 : -1;
    }
    const glm::vec3& p = src_.positions[a];
    const float facing = glm::dot(glm::cross(src_.positions[b] - p, src_.positions[c] - p), normal_);
    return facing * static_cast<float>(windingSign_) > 0.0f ? LOWER : UPPER;
  }

  // A face the plane touches. Across it, each piece gets one edge in the plane, the two halves
  // the same edge run opposite ways.
  void CutTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const std::uint32_t* place = s_.place.data();
    const std::uint32_t pa = place[a], pb = place[b], pc = place[c];
    const std::uint32_t sa = pa >> CODE_SHIFT, sb = pb >> CODE_SHIFT, sc = pc >> CODE_SHIFT;
    if (sa != ON && sb != ON && sc != ON) {
      // The usual face, with corners on both sides and none on the plane: SortFaces passed on
      // only faces not wholly on one side.
      const auto& P = src_.positions;
      if (P[a] == P[b] || P[b] == P[c] || P[c] == P[a]) return;
      // The corner alone on its side first, the winding kept; picked by arithmetic, as which one it
      // is follows no pattern a branch could learn.
      const std::uint32_t tri[5] = {a, b, c, a, b}, pl[5] = {pa, pb, pc, pa, pb};
      const unsigned first = 2u * (sa == sb) + ((sa != sb) & (sa == sc));
      const std::uint32_t v0 = tri[first], v1 = tri[first + 1], v2 = tri[first + 2];
      const std::uint32_t p0 = pl[first], p1 = pl[first + 1], p2 = pl[first + 2];
      const int hl = HalfOf(p0 >> CODE_SHIFT), ho = 1 - hl;
      const std::uint32_t c1 = Cut(v0, v1), c2 = Cut(v0, v2);
      Face(hl, p0 & INDEX_MASK, CutVertex(hl, c1), CutVertex(hl, c2));
      PlaneEdge(hl, CutPoint(c1), CutPoint(c2));
      Face(ho, CutVertex(ho, c1), p1 & INDEX_MASK, p2 & INDEX_MASK);
      Face(ho, CutVertex(ho, c1), p2 & INDEX_MASK, CutVertex(ho, c2));
      PlaneEdge(ho, CutPoint(c2), CutPoint(c1));
      return;
    }
    const std::uint32_t s[3] = {sa, sb, sc};
    const bool hasAbove = s[0] == ABOVE || s[1] == ABOVE || s[2] == ABOVE;
    const bool hasBelow = s[0] == BELOW || s[1] == BELOW || s[2] == BELOW;
    if (!hasAbove || !hasBelow) {
      // Touching the plane from one side: an edge of it in the plane closes that half alone.
      const int h = hasAbove ? UPPER : (hasBelow ? LOWER : CoplanarHalf(a, b, c));
      if (Emit(h, Keep(h, a), Keep(h, b), Keep(h, c)) > 0) oneSided_ = true;
      return;
    }
    // A face without area across the plane (a pole of a sphere, say) would only split into
    // slivers; faces on one side pass through as they are, like the rest.
    const auto& P = src_.positions;
    if (P[a] == P[b] || P[b] == P[c] || P[c] == P[a]) return;
    // One corner on the plane and one on either side of it: rotated (keeping the winding) so that
    // v[0] is the one on the plane.
    std::uint32_t v[3] = {a, b, c};
    const int first = s[0] == ON ? 0 : (s[1] == ON ? 1 : 2);
    std::rotate(v, v + first, v + 3);
    const int h1 = HalfOf(Code(v[1])), h2 = 1 - h1;
    const std::uint32_t cut = Cut(v[1], v[2]);
    const int on = s_.planePoint[v[0]], at = CutPoint(cut);
    Face(h1, Vertex(h1, v[0]), Vertex(h1, v[1]), CutVertex(h1, cut));
    PlaneEdge(h1, at, on);
    Face(h2, Vertex(h2, v[0]), CutVertex(h2, cut), Vertex(h2, v[2]));
    PlaneEdge(h2, on, at);
  }

  // Outline point i: the vertices on the plane, then the cuts.
  const glm::vec3& PlanePoint(std::size_t i) const {
    return i < onPlane_ ? src_.positions[s_.planeVertices[i]] : cutPos_[i - onPlane_];
  }

  // Outline points in the plane's 2D frame, near-equal ones merged (sweep along u).
  void WeldOutline() {
    const std::size_t n = onPlane_ + cuts_;
    glm::dvec2* raw = Space(s_.raw, n);
    glm::dvec2 lo(0.0), hi(0.0);
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec3 d = PlanePoint(i) - point_;
      raw[i] = {glm::dot(d, axisU_), glm::dot(d, axisV_)};
      lo = i == 0 ? raw[i] : glm::min(lo, raw[i]);
      hi = i == 0 ? raw[i] : glm::max(hi, raw[i]);
    }
    outlineMin_ = lo;
    outlineSize_ = hi - lo;
    outlineScale_ = {outlineSize_.x > 0.0 ? 1.0 / outlineSize_.x : 0.0, outlineSize_.y > 0.0 ? 1.0 / outlineSize_.y : 0.0};
    const double tol = WELD * std::max({outlineSize_.x, outlineSize_.y, 1e-12});
    // Sorted along u by a fixed-point key with the point's number in its low half: a plain integer
    // sort. Keys never decrease along u, so the sweep stops once they are further apart than tol.
    const double scale = outlineSize_.x > 0.0 ? 4294967040.0 / outlineSize_.x : 0.0;
    // Keys differ by whole numbers, so the tolerance is compared as its whole part (keys are less
    // than 2^32 apart, and a tolerance beyond that lets any pair through).
    const double keyTolerance = tol * scale + 2.0;
    const bool any = !std::isnan(keyTolerance);
    const std::uint64_t keyTol =
        keyTolerance < 4294967296.0 ? static_cast<std::uint64_t>(keyTolerance) : std::uint64_t{1} << 32;
    std::uint64_t* order = Space(s_.order, n);
    for (std::size_t i = 0; i < n; ++i) {
      const double q = std::clamp((raw[i].x - lo.x) * scale, 0.0, 4294967295.0);
      // q is a whole number of 32 bits at most, which the signed conversion (one instruction)
      // gives exactly.
      order[i] = static_cast<std::uint64_t>(static_cast<std::int64_t>(q)) << 32 | i;
    }
    std::sort(order, order + n);
    int* weld = Space(s_.weld, n);
    s_.points2d.clear();
    s_.points3d.clear();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = order[k] & 0xffffffffu;
      weld[i] = -1;
      for (std::size_t j = k; any && j-- > 0 && (order[k] >> 32) - (order[j] >> 32) <= keyTol;) {
        const std::size_t o = order[j] & 0xffffffffu;
        if (std::abs(raw[i].x - raw[o].x) <= tol && std::abs(raw[i].y - raw[o].y) <= tol) {
          weld[i] = weld[o];
          break;
        }
      }
      if (weld[i] < 0) {
        weld[i] = static_cast<int>(s_.points2d.size());
        s_.points2d.push_back(raw[i]);
        s_.points3d.push_back(PlanePoint(i));
      }
    }
  }

  // The cap's outline: the half's open edges, turned round, chained into loops.
  bool Loops(int h) {
    const std::size_t m = s_.points2d.size();
    const int* weld = s_.weld.data();
    if (!oneSided_) {
      // Where the plane crosses the surface cleanly, every point has at most one edge in and one
      // out: each cap edge is a surface edge turned round, and nothing needs sorting. Two edges
      // running both ways between two points (a fold) then make a loop of two, dropped just as
      // if they had cancelled.
      int* capNext = Space(s_.capNext, m);
      char* hasOut = Space(s_.hasOut, m);
      std::fill(capNext, capNext + m, -1);
      std::fill(hasOut, hasOut + m, 0);
      bool simple = true;
      for (std::size_t k = 0; k < planeEdgeCount_[h] && simple; ++k) {
        const Edge& e = planeEdges_[h][k];
        const int a = weld[static_cast<std::size_t>(e.first)], b = weld[static_cast<std::size_t>(e.second)];
        if (a == b) continue;
        simple = capNext[b] < 0 && !hasOut[a];
        capNext[b] = a;
        hasOut[a] = 1;
      }
      if (simple) return Chain(h, capNext);
    }
    s_.welded.clear();
    for (std::size_t k = 0; k < planeEdgeCount_[h]; ++k) {
      const Edge& e = planeEdges_[h][k];
      const int a = weld[static_cast<std::size_t>(e.first)], b = weld[static_cast<std::size_t>(e.second)];
      if (a != b) s_.welded.push_back({a, b});
    }
    SortEdges(s_.welded, m, s_.first, s_.next, s_.surface);
    // Edges between the same two points cancel in pairs running opposite ways; what is left over,
    // turned round, runs the way the cap does.
    const int* first = s_.first.data();
    const std::vector<Edge>& surface = s_.surface;
    auto count = [&](int from, int to) {
      int k = 0;
      for (int e = first[from]; e < first[from + 1]; ++e) k += surface[static_cast<std::size_t>(e)].second == to;
      return k;
    };
    s_.capRaw.clear();
    for (std::size_t e = 0; e < surface.size();) {
      const Edge edge = surface[e];
      int run = 0;
      for (; e < surface.size() && surface[e] == edge; ++e) ++run;
      for (int k = count(edge.second, edge.first); k < run; ++k) s_.capRaw.push_back({edge.second, edge.first});
    }
    std::vector<Edge>& edges = s_.capEdges[h];
    SortEdges(s_.capRaw, m, s_.capFirst, s_.next, edges);
    const int* capFirst = s_.capFirst.data();
    char* used = Space(s_.used, edges.size());
    std::fill(used, used + edges.size(), 0);
    // Per point, the first of its outgoing edges that may still be unused: the chaining stays linear.
    int* cursor = Space(s_.next, m);
    std::copy(capFirst, capFirst + m, cursor);
    auto& loops = s_.loops[h];
    std::size_t loopCount = 0;
    for (std::size_t p = 0; p < m; ++p) {
      for (int e = capFirst[p]; e < capFirst[p + 1]; ++e) {
        if (used[e]) continue;
        if (loopCount == loops.size()) loops.emplace_back();
        std::vector<std::uint32_t>& loop = loops[loopCount];
        loop.clear();
        const int start = static_cast<int>(p);
        int at = start, k = e;
        while (true) {
          used[k] = true;
          loop.push_back(static_cast<std::uint32_t>(at));
          const int to = edges[static_cast<std::size_t>(k)].second;
          if (to == start) break;
          k = -1;
          for (int& c = cursor[to]; c < capFirst[to + 1]; ++c) {
            if (!used[c]) {
              k = c;
              break;
            }
          }
          if (k < 0) return Open(to);
          at = to;
        }
        if (loop.size() >= 3) ++loopCount;
      }
    }
    loops.resize(loopCount);
    return true;
  }

  // Loops along capNext (each point's one outgoing cap edge, -1 for none), from the lowest point
  // not yet in a loop, as the general path would chain them.
  bool Chain(int h, const int* capNext) {
    const std::size_t m = s_.points2d.size();
    char* seen = Space(s_.seen, m);
    std::fill(seen, seen + m, 0);
    auto& loops = s_.loops[h];
    std::size_t loopCount = 0;
    for (std::size_t p = 0; p < m; ++p) {
      if (capNext[p] < 0 || seen[p]) continue;
      if (loopCount == loops.size()) loops.emplace_back();
      std::vector<std::uint32_t>& loop = loops[loopCount];
      loop.clear();
      const int start = static_cast<int>(p);
      for (int at = start;;) {
        seen[at] = 1;
        loop.push_back(static_cast<std::uint32_t>(at));
        const int to = capNext[at];
        if (to == start) break;
        // With one edge into each point a loop can only close at its start: meeting a point
        // already seen is only guarded against.
        if (capNext[to] < 0 || seen[to]) return Open(to);
        at = to;
      }
      if (loop.size() >= 3) ++loopCount;
    }
    loops.resize(loopCount);
    return true;
  }

  bool Open(int at) const {
    const glm::vec3& where = s_.points3d[static_cast<std::size_t>(at)];
    result_.error = fmt::format("the cut outline is open at ({}, {}, {}); the mesh is not closed where the plane crosses it",
                                where.x, where.y, where.z);
    return false;
  }

  glm::vec2 CapUv(const glm::dvec2& p) const {
    const TextureRegion& r = options_.region;
    const double su = outlineSize_.x > 0.0 ? std::min((p.x - outlineMin_.x) * outlineScale_.x, 1.0) : 0.5;
    const double sv = outlineSize_.y > 0.0 ? std::min((p.y - outlineMin_.y) * outlineScale_.y, 1.0) : 0.5;
    // Texture rows run downwards (v = 0 is the image's top), the outline's v upwards.
    return {r.x + static_cast<float>(su) * r.width, r.y + static_cast<float>(1.0 - sv) * r.height};
  }

  static bool Mirrored(const std::vector<Edge>& a, std::vector<Edge> b) {
    if (a.size() != b.size()) return false;
    for (auto& e : b) std::swap(e.first, e.second);
    std::sort(b.begin(), b.end());
    return a == b;
  }

  // One outline loop that its centroid sees all round (convex ones and most nearly convex ones,
  // like the cut through a fruit) is fanned from there; anything else is clipped ear by ear.
  void Triangulate(int h) {
    const auto& loops = s_.loops[h];
    auto& tris = s_.tris[h];
    tris.clear();
    fanned_[h] = false;
    if (loops.size() == 1) {
      const auto centre = static_cast<std::uint32_t>(s_.points2d.size());
      if (const auto c = PolygonTriangulator::FanFromCentroid(s_.points2d, loops[0], centre, tris)) {
        s_.points2d.push_back(*c);
        s_.points3d.push_back(point_ + axisU_ * static_cast<float>(c->x) + axisV_ * static_cast<float>(c->y));
        fanned_[h] = true;
        return;
      }
    }
    if (!PolygonTriangulator::Triangulate(s_.points2d, loops, tris)) {
      result_.warning = fmt::format("the cut outline could not be triangulated cleanly ({} loops)", loops.size());
    }
  }

  // The cap's own vertices for triangulation t (the cap faces need normals and UVs of their own):
  // the outline points its triangles use, in the order they first appear.
  void CapVertices(int t) {
    const std::size_t m = s_.points2d.size();
    int* capOf = Space(s_.capOf[t], m);
    std::fill(capOf, capOf + m, -1);
    std::uint32_t* ids = Space(s_.capIds[t], m);
    std::size_t count = 0;
    for (std::uint32_t p : s_.tris[t]) {
      if (capOf[p] < 0) capOf[p] = static_cast<int>(count), ids[count++] = p;
    }
    glm::vec3* pos = Space(s_.capPos[t], count);
    glm::vec2* uv = Space(s_.capUv[t], count);
    for (std::size_t k = 0; k < count; ++k) {
      pos[k] = s_.points3d[ids[k]];
      uv[k] = CapUv(s_.points2d[ids[k]]);
    }
    capCount_[t] = count;
  }

  // Writes half h with the cap of triangulation t (turned round if flip): the vertices it keeps,
  // the cuts, the cap's vertices, then the faces, each array allocated once at its final size.
  void Finish(int h, int t, bool flip, MeshArrays& m) {
    const std::vector<std::uint32_t>& tris = s_.tris[t];
    const int* capOf = s_.capOf[t].data();
    const std::size_t caps = capCount_[t];
    const std::size_t kept = kept_[h], capStart = kept + cuts_, total = capStart + caps;
    const std::uint32_t* runs = s_.runs[h].data();
    const std::size_t runCount = runCount_[h];

    m.positions.reserve(total);
    AppendRuns(m.positions, src_.positions.data(), runs, runCount);
    m.positions.insert(m.positions.end(), cutPos_, cutPos_ + cuts_);
    m.positions.insert(m.positions.end(), s_.capPos[t].data(), s_.capPos[t].data() + caps);
    const glm::vec3 out = h == UPPER ? -normal_ : normal_;
    if (hasNormals_) {
      m.normals.reserve(total);
      AppendRuns(m.normals, src_.normals.data(), runs, runCount);
      m.normals.insert(m.normals.end(), cutNormal_, cutNormal_ + cuts_);
      m.normals.insert(m.normals.end(), caps, out);
    }
    m.uvs.reserve(total);
    if (hasUvs_) AppendRuns(m.uvs, src_.uvs.data(), runs, runCount);
    else m.uvs.resize(kept);
    m.uvs.insert(m.uvs.end(), cutUv_, cutUv_ + cuts_);
    m.uvs.insert(m.uvs.end(), s_.capUv[t].data(), s_.capUv[t].data() + caps);
    if (hasColors_) {
      m.colors.reserve(total);
      AppendRuns(m.colors, src_.colors.data(), runs, runCount);
      m.colors.insert(m.colors.end(), cutColor_, cutColor_ + cuts_);
      m.colors.insert(m.colors.end(), caps, glm::vec4(1.0f));
    }

    // Old faces keep their sub-mesh; the cap's goes after them unless a valid one was given.
    const std::size_t subs = src_.subMeshes.size();
    const int given = options_.capSubMesh;
    const int capSub = given >= 0 && static_cast<std::size_t>(given) < subs ? given : -1;
    m.subMeshes.resize(capSub < 0 ? subs + 1 : subs);
    const std::uint32_t* plain = s_.plain[h].data();
    const std::uint32_t* pieces = pieces_[h];
    for (std::size_t s = 0; s < subs; ++s) {
      const SubRange& r = s_.subs[s];
      auto& idx = m.subMeshes[s];
      const bool cap = static_cast<int>(s) == capSub;
      idx.reserve(r.plain[h][1] - r.plain[h][0] + r.pieces[h][1] - r.pieces[h][0] + (cap ? tris.size() : 0));
      idx.insert(idx.end(), plain + r.plain[h][0], plain + r.plain[h][1]);
      idx.insert(idx.end(), pieces + r.pieces[h][0], pieces + r.pieces[h][1]);
    }
    auto& capIdx = m.subMeshes[capSub < 0 ? subs : static_cast<std::size_t>(capSub)];
    const std::size_t before = capIdx.size();
    capIdx.resize(before + tris.size());
    std::uint32_t* idx = capIdx.data() + before;
    const auto base = static_cast<std::uint32_t>(capStart);
    for (std::size_t k = 0; k + 2 < tris.size(); k += 3) {
      idx[k] = base + static_cast<std::uint32_t>(capOf[tris[k]]);
      idx[k + (flip ? 2 : 1)] = base + static_cast<std::uint32_t>(capOf[tris[k + 1]]);
      idx[k + (flip ? 1 : 2)] = base + static_cast<std::uint32_t>(capOf[tris[k + 2]]);
    }
    // Every cap vertex is an outline point the half already has, but for the centre of a fan,
    // which comes first (each fan face starts with it).
    m.repeatedVertices = caps - (fanned_[t] && caps > 0 ? 1 : 0);
    if (!hasNormals_) {
      m.normals = SmoothNormals(m.positions, m.subMeshes);
      std::fill(m.normals.begin() + static_cast<std::ptrdiff_t>(capStart), m.normals.end(), out);
    }
  }

  const MeshView& src_;
  glm::vec3 point_, normal_, axisU_{1, 0, 0}, axisV_{0, 1, 0};
  const SliceOptions& options_;
  Scratch& s_;
  SliceResult& result_;
  bool hasNormals_ = false, hasUvs_ = false, hasColors_ = false;
  bool oneSided_ = false;  // a face touching the plane gave one half edges in it
  bool fanned_[2] = {false, false};  // each triangulation: fanned from a centre of its own
  int windingSign_ = 0;
  std::uint32_t kept_[2] = {0, 0};  // vertices each half keeps
  std::size_t runCount_[2] = {0, 0};  // entries in Scratch::runs: twice the runs
  std::size_t onPlane_ = 0, crossingFaces_ = 0, cuts_ = 0;
  std::size_t triangles_[2] = {0, 0}, pieceCount_[2] = {0, 0}, capCount_[2] = {0, 0};
  std::uint32_t* pieces_[2] = {nullptr, nullptr};
  Edge* planeEdges_[2] = {nullptr, nullptr};
  std::size_t planeEdgeCount_[2] = {0, 0};
  std::uint32_t *cutHead_ = nullptr, *cutLo_ = nullptr, *cutHi_ = nullptr, *cutNext_ = nullptr;
  float* cutT_ = nullptr;
  glm::vec3* cutPos_ = nullptr;
  glm::vec3* cutNormal_ = nullptr;
  glm::vec2* cutUv_ = nullptr;
  glm::vec4* cutColor_ = nullptr;
  glm::dvec2 outlineMin_{0.0}, outlineSize_{0.0}, outlineScale_{0.0};
};

}  // namespace

SliceResult MeshSlicer::Cut(const MeshView& source, const SlicePlane& plane, const SliceOptions& options) {
  SliceResult result;
  const float len = glm::length(plane.normal);
  if (!(len > 1e-20f) || !std::isfinite(len) || !std::isfinite(glm::dot(plane.point, plane.point))) {
    result.error = fmt::format("cannot cut with a plane of normal ({}, {}, {})", plane.normal.x, plane.normal.y, plane.normal.z);
    return result;
  }
  const std::size_t indices = IndexCount(source);
  if (source.positions.empty() || indices == 0) return result;
  if (source.positions.size() > INDEX_MASK) {
    result.error = fmt::format("not cut, {} vertices are more than the slicer can number", source.positions.size());
    return result;
  }
  // Array sizes and whole triangles here; the indices' range where the cut reads them.
  bool shaped = true;
  for (const std::size_t count : {source.normals.size(), source.uvs.size(), source.colors.size()}) {
    shaped = shaped && (count == 0 || count == source.positions.size());
  }
  for (const auto& sub : source.subMeshes) shaped = shaped && sub.size() % 3 == 0;
  if (!shaped) {
    result.error = "not cut, " + MeshProblem(source);
    return result;
  }
  ScratchLease scratch(source.positions.size() <= KEEP_VERTICES && indices <= KEEP_INDICES);
  Cutter(source, plane.point, plane.normal / len, options, *scratch, result).Run();
  return result;
}

}  // namespace engine

#include "engine/render/MeshSlicer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PolygonTriangulator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int UPPER = 0;
constexpr int LOWER = 1;
// Distances within this fraction of the mesh's depth along the normal count as on the plane.
constexpr float ON_PLANE = 1e-6f;
// Outline points closer than this fraction of the outline's size are one point: the same edge of a
// solid is often stored twice (UV and normal seams) and each copy is cut on its own.
constexpr double WELD = 1e-6;

struct Corner {
  std::uint32_t vertex;
  int plane;  // outline point, -1 off the plane
};

struct Cut {
  std::uint32_t vertex[2];
  int plane;
};

struct Half {
  std::shared_ptr<Mesh> mesh;
  std::vector<int> remap;
  std::vector<std::pair<int, int>> planeEdges;  // directed, raw outline points
  std::size_t triangles = 0;
};

// Edge (lo, hi) to its cut: open addressing, since a cut touches only a few percent of the edges.
// Sized once for every edge the crossing faces can cut (two each), so it is never over half full.
class CutTable {
 public:
  explicit CutTable(std::size_t edges) {
    std::size_t size = 256;
    while (size < edges * 2 + 2) size *= 2;
    keys_.assign(size, EMPTY);
    values_.assign(size, -1);
  }
  int* Find(std::uint64_t key, bool& found) {
    std::size_t i = (key * 0x9E3779B97F4A7C15ull >> 20) & (keys_.size() - 1);
    while (keys_[i] != EMPTY && keys_[i] != key) i = (i + 1) & (keys_.size() - 1);
    found = keys_[i] == key;
    keys_[i] = key;
    return &values_[i];
  }

 private:
  static constexpr std::uint64_t EMPTY = ~std::uint64_t{0};
  std::vector<std::uint64_t> keys_;
  std::vector<int> values_;
};

class Cutter {
 public:
  Cutter(const Mesh& src, const glm::vec3& point, const glm::vec3& normal, const SliceOptions& options)
      : src_(src), point_(point), normal_(normal), options_(options) {
    hasNormals_ = !src.normals.empty();
    hasColors_ = !src.colors.empty();
    // u x v = normal; v follows world up where it can, so the cap texture stands upright.
    const glm::vec3 ref = std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    axisU_ = glm::normalize(glm::cross(ref, normal));
    axisV_ = glm::cross(normal, axisU_);
  }

  std::optional<MeshHalves> Run() {
    if (!Classify()) return std::nullopt;
    // A crossing face cuts at most two edges, most of them shared with a neighbour.
    cutTable_.emplace(2 * crossingFaces_);
    cuts_.reserve(2 * crossingFaces_);
    planePos_.reserve(2 * crossingFaces_ + onPlane_);
    for (auto& half : halves_) half.planeEdges.reserve(2 * crossingFaces_);
    for (int h = 0; h < 2; ++h) StartHalf(halves_[h], h, h == UPPER ? "_upper" : "_lower");
    CopyVertices();
    for (std::size_t s = 0; s < src_.subMeshes.size(); ++s) SplitSubMesh(s);
    if (halves_[UPPER].triangles == 0 || halves_[LOWER].triangles == 0) return std::nullopt;
    WeldOutline();
    std::vector<std::vector<std::uint32_t>> loops[2];
    std::vector<std::pair<int, int>> edges[2];
    for (int h = 0; h < 2; ++h) {
      if (!Loops(halves_[h], loops[h], edges[h])) return std::nullopt;
    }
    // Both caps are usually one outline seen from either side: triangulate it once. They differ
    // only where a face of the mesh lies in the plane.
    std::vector<std::uint32_t> tris[2];
    Triangulate(loops[UPPER], tris[UPPER]);
    if (Mirrored(edges[UPPER], std::move(edges[LOWER]))) {
      tris[LOWER] = tris[UPPER];
      for (std::size_t t = 0; t + 2 < tris[LOWER].size(); t += 3) std::swap(tris[LOWER][t + 1], tris[LOWER][t + 2]);
    } else {
      Triangulate(loops[LOWER], tris[LOWER]);
    }
    for (int h = 0; h < 2; ++h) AddCap(halves_[h], h, tris[h]);
    for (auto& half : halves_) half.mesh->MarkChanged();
    return MeshHalves{halves_[UPPER].mesh, halves_[LOWER].mesh};
  }

 private:
  bool Classify() {
    const std::size_t n = src_.positions.size();
    dist_.resize(n);
    side_.resize(n);
    float lo = 0.0f, hi = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
      dist_[i] = glm::dot(src_.positions[i] - point_, normal_);
      lo = std::min(lo, dist_[i]);
      hi = std::max(hi, dist_[i]);
    }
    const float eps = ON_PLANE * std::max(hi - lo, 1e-20f);
    code_.resize(n);
    // Locals and raw pointers throughout: byte stores may alias anything, members included.
    std::int8_t* side = side_.data();
    std::uint8_t* code = code_.data();
    const float* dist = dist_.data();
    std::size_t nAbove = 0, nBelow = 0;  // separate sums, not a histogram's chain of stores
    for (std::size_t i = 0; i < n; ++i) {
      const bool up = dist[i] > eps, down = dist[i] < -eps;
      side[i] = static_cast<std::int8_t>(up ? 1 : (down ? -1 : 0));
      code[i] = static_cast<std::uint8_t>(up ? 1 : (down ? 2 : 3));
      nAbove += up;
      nBelow += down;
    }
    onPlane_ = n - nAbove - nBelow;
    sideCount_[UPPER] = nAbove + onPlane_;
    sideCount_[LOWER] = nBelow + onPlane_;
    const bool above = nAbove > 0, below = nBelow > 0;
    vertexPlane_.assign(n, -1);
    // Each face's corner codes ORed, and how many faces the plane touches, before any output.
    faceCode_.resize(src_.indexCount() / 3);
    std::uint8_t* face = faceCode_.data();
    std::size_t crossing = 0;
    for (const auto& idx : src_.subMeshes) {
      const std::uint32_t* v = idx.data();
      for (std::size_t t = 0; t + 2 < idx.size(); t += 3, ++face) {
        *face = static_cast<std::uint8_t>(code[v[t]] | code[v[t + 1]] | code[v[t + 2]]);
        crossing += *face == 3;
      }
    }
    crossingFaces_ = crossing;
    return above && below;
  }

  void StartHalf(Half& half, int h, const char* suffix) {
    half.mesh = std::make_shared<Mesh>();
    half.mesh->name = src_.name + suffix;
    half.mesh->subMeshes.resize(src_.subMeshes.size());
    half.remap.assign(src_.positions.size(), -1);
    // Its own vertices, the cut points (about one per crossing face, as neighbours share them) and
    // the cap's: only a hint, the arrays still grow if it falls short.
    const std::size_t reserve = sideCount_[h] + 2 * (crossingFaces_ + onPlane_) + 16, size = sideCount_[h];
    Mesh& m = *half.mesh;
    m.positions.reserve(reserve);
    m.positions.resize(size);
    m.uvs.reserve(reserve);
    m.uvs.resize(size);
    if (hasNormals_) m.normals.reserve(reserve), m.normals.resize(size);
    if (hasColors_) m.colors.reserve(reserve), m.colors.resize(size);
  }

  std::uint32_t PushVertex(Half& half, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& c) {
    Mesh& m = *half.mesh;
    m.positions.push_back(p);
    m.uvs.push_back(uv);
    if (hasNormals_) m.normals.push_back(n);
    if (hasColors_) m.colors.push_back(c);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
  }

  glm::vec2 UvOf(std::uint32_t i) const { return src_.uvs.empty() ? glm::vec2(0.0f) : src_.uvs[i]; }
  glm::vec4 ColorOf(std::uint32_t i) const { return hasColors_ ? src_.colors[i] : glm::vec4(1.0f); }

  int NewPlanePoint(const glm::vec3& p) {
    planePos_.push_back(p);
    return static_cast<int>(planePos_.size() - 1);
  }

  // Every vertex goes to the half on its side in one pass, those on the plane to both, so that the
  // faces that the plane does not cross (nearly all of them) only need their indices mapped.
  void CopyVertices() {
    const bool hasUvs = !src_.uvs.empty();
    Mesh* m[2] = {halves_[UPPER].mesh.get(), halves_[LOWER].mesh.get()};
    // Raw pointers: through the vectors every store would reload their data pointers.
    int* remap[2] = {halves_[UPPER].remap.data(), halves_[LOWER].remap.data()};
    glm::vec3 *pos[2] = {m[0]->positions.data(), m[1]->positions.data()}, *nrm[2] = {m[0]->normals.data(), m[1]->normals.data()};
    glm::vec2* uv[2] = {m[0]->uvs.data(), m[1]->uvs.data()};
    glm::vec4* col[2] = {m[0]->colors.data(), m[1]->colors.data()};
    std::size_t next[2] = {0, 0};
    for (std::size_t i = 0; i < src_.positions.size(); ++i) {
      for (int h = 0; h < 2; ++h) {
        if (side_[i] == (h == UPPER ? -1 : 1)) continue;
        const std::size_t k = next[h]++;
        remap[h][i] = static_cast<int>(k);
        pos[h][k] = src_.positions.data()[i];
        if (hasUvs) uv[h][k] = src_.uvs.data()[i];
        if (hasNormals_) nrm[h][k] = src_.normals.data()[i];
        if (hasColors_) col[h][k] = src_.colors.data()[i];
      }
      if (side_[i] == 0) vertexPlane_[i] = NewPlanePoint(src_.positions[i]);
    }
  }

  // Faces wholly on one side (no corner on the plane either) only have their indices mapped,
  // written straight into arrays sized from the face codes; the few others take the general path.
  void SplitSubMesh(std::size_t s) {
    const auto& idx = src_.subMeshes[s];
    const std::uint8_t* faces = faceCode_.data() + faceStart_;
    const std::size_t count = idx.size() / 3;
    faceStart_ += count;
    std::size_t n[4] = {0, 0, 0, 0};  // by face code; separate sums, not a histogram's chain of stores
    for (std::size_t f = 0; f < count; ++f) n[1] += faces[f] == 1, n[2] += faces[f] == 2;
    n[3] = count - n[1] - n[2];
    std::uint32_t* out[2] = {nullptr, nullptr};
    for (int h = 0; h < 2; ++h) {
      auto& dst = halves_[h].mesh->subMeshes[s];
      dst.reserve(3 * n[1 + h] + 6 * n[3]);  // a crossing face gives either half at most two faces
      dst.resize(3 * n[1 + h]);
      out[h] = dst.data();
      halves_[h].triangles += n[1 + h];
    }
    const int *ru = halves_[UPPER].remap.data(), *rl = halves_[LOWER].remap.data();
    const std::uint32_t* v = idx.data();
    std::uint32_t *pu = out[UPPER], *pl = out[LOWER];
    crossing_.clear();
    crossing_.reserve(n[3]);
    for (std::size_t f = 0, t = 0; f < count; ++f, t += 3) {
      if (faces[f] == 1) {
        pu[0] = static_cast<std::uint32_t>(ru[v[t]]), pu[1] = static_cast<std::uint32_t>(ru[v[t + 1]]), pu[2] = static_cast<std::uint32_t>(ru[v[t + 2]]);
        pu += 3;
      } else if (faces[f] == 2) {
        pl[0] = static_cast<std::uint32_t>(rl[v[t]]), pl[1] = static_cast<std::uint32_t>(rl[v[t + 1]]), pl[2] = static_cast<std::uint32_t>(rl[v[t + 2]]);
        pl += 3;
      } else {
        crossing_.push_back(t);
      }
    }
    for (std::size_t t : crossing_) CutTriangle(static_cast<int>(s), idx[t], idx[t + 1], idx[t + 2]);
  }

  Corner Keep(int h, std::uint32_t i) const { return {static_cast<std::uint32_t>(halves_[h].remap[i]), vertexPlane_[i]}; }

  // The point where edge (a, b) crosses the plane, made once per edge so that both triangles on
  // it share the new vertex.
  Corner CutEdge(int h, std::uint32_t a, std::uint32_t b) {
    const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
    bool found = false;
    int* slot = cutTable_->Find((std::uint64_t{lo} << 32) | hi, found);
    if (!found) {
      const float t = dist_[lo] / (dist_[lo] - dist_[hi]);
      const glm::vec3 p = glm::mix(src_.positions[lo], src_.positions[hi], t);
      const glm::vec3 nm = hasNormals_ ? glm::mix(src_.normals[lo], src_.normals[hi], t) : glm::vec3(0, 1, 0);
      const float len = glm::length(nm);
      const glm::vec3 n = len > 1e-12f ? nm / len : nm;
      const glm::vec2 uv = glm::mix(UvOf(lo), UvOf(hi), t);
      const glm::vec4 c = glm::mix(ColorOf(lo), ColorOf(hi), t);
      Cut cut{};
      for (int k = 0; k < 2; ++k) cut.vertex[k] = PushVertex(halves_[k], p, n, uv, c);
      cut.plane = NewPlanePoint(p);
      cuts_.push_back(cut);
      *slot = static_cast<int>(cuts_.size() - 1);
    }
    const Cut& cut = cuts_[static_cast<std::size_t>(*slot)];
    return {cut.vertex[h], cut.plane};
  }

  void Emit(int h, int sub, const Corner& a, const Corner& b, const Corner& c) {
    Half& half = halves_[h];
    auto& idx = half.mesh->subMeshes[static_cast<std::size_t>(sub)];
    idx.push_back(a.vertex);
    idx.push_back(b.vertex);
    idx.push_back(c.vertex);
    ++half.triangles;
    if ((a.plane < 0) + (b.plane < 0) + (c.plane < 0) >= 2) return;  // no edge in the plane
    const Corner* cs[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
      const Corner& p = *cs[k];
      const Corner& q = *cs[(k + 1) % 3];
      if (p.plane >= 0 && q.plane >= 0) half.planeEdges.push_back({p.plane, q.plane});
    }
  }

  static int HalfOf(int side) { return side > 0 ? UPPER : LOWER; }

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

  void CutTriangle(int sub, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t v[3] = {a, b, c};
    const int s[3] = {side_[a], side_[b], side_[c]};
    const bool hasAbove = s[0] > 0 || s[1] > 0 || s[2] > 0;
    const bool hasBelow = s[0] < 0 || s[1] < 0 || s[2] < 0;
    if (!hasAbove || !hasBelow) {
      const int h = hasAbove ? UPPER : (hasBelow ? LOWER : CoplanarHalf(a, b, c));
      Emit(h, sub, Keep(h, a), Keep(h, b), Keep(h, c));
      return;
    }
    // A face without area across the plane (a pole of a sphere, say) would only split into
    // slivers; faces on one side pass through as they are, like the rest.
    const auto& P = src_.positions;
    if (P[a] == P[b] || P[b] == P[c] || P[c] == P[a]) return;
    // Rotate (keeping the winding) so that v[0] is the odd vertex: the one on the plane, or else
    // the one alone on its side.
    int first = 0;
    for (int k = 0; k < 3; ++k) {
      if (s[k] == 0) first = k;
    }
    if (s[first] != 0) first = s[0] == s[1] ? 2 : (s[0] == s[2] ? 1 : 0);
    std::rotate(v, v + first, v + 3);
    const int s0 = side_[v[0]], s1 = side_[v[1]], s2 = side_[v[2]];
    if (s0 == 0) {
      const int h1 = HalfOf(s1), h2 = HalfOf(s2);
      Emit(h1, sub, Keep(h1, v[0]), Keep(h1, v[1]), CutEdge(h1, v[1], v[2]));
      Emit(h2, sub, Keep(h2, v[0]), CutEdge(h2, v[1], v[2]), Keep(h2, v[2]));
      return;
    }
    const int hl = HalfOf(s0), ho = 1 - hl;
    Emit(hl, sub, Keep(hl, v[0]), CutEdge(hl, v[0], v[1]), CutEdge(hl, v[0], v[2]));
    const Corner ca = CutEdge(ho, v[0], v[1]), cb = CutEdge(ho, v[0], v[2]);
    Emit(ho, sub, ca, Keep(ho, v[1]), Keep(ho, v[2]));
    Emit(ho, sub, ca, Keep(ho, v[2]), cb);
  }

  // Outline points in the plane's 2D frame, near-equal ones merged (sweep along u).
  void WeldOutline() {
    const std::size_t n = planePos_.size();
    std::vector<glm::dvec2> raw(n);
    glm::dvec2 lo(0.0), hi(0.0);
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec3 d = planePos_[i] - point_;
      raw[i] = {glm::dot(d, axisU_), glm::dot(d, axisV_)};
      lo = i == 0 ? raw[i] : glm::min(lo, raw[i]);
      hi = i == 0 ? raw[i] : glm::max(hi, raw[i]);
    }
    outlineMin_ = lo;
    outlineSize_ = hi - lo;
    const double tol = WELD * std::max({outlineSize_.x, outlineSize_.y, 1e-12});
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return raw[a].x < raw[b].x; });
    weld_.assign(n, -1);
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t i = order[k];
      for (std::size_t j = k; j-- > 0 && raw[i].x - raw[order[j]].x <= tol;) {
        if (std::abs(raw[i].y - raw[order[j]].y) <= tol) {
          weld_[i] = weld_[order[j]];
          break;
        }
      }
      if (weld_[i] < 0) {
        weld_[i] = static_cast<int>(points2d_.size());
        points2d_.push_back(raw[i]);
        points3d_.push_back(planePos_[i]);
      }
    }
  }

  // The cap's outline: the half's open edges, turned round, chained into loops.
  bool Loops(const Half& half, std::vector<std::vector<std::uint32_t>>& loops, std::vector<std::pair<int, int>>& edges) const {
    // Each edge as one integer, (lo, hi, surface runs lo->hi), so that sorting groups an edge's
    // copies with a plain integer sort.
    std::vector<std::uint64_t> keyed;
    keyed.reserve(half.planeEdges.size());
    for (const auto& e : half.planeEdges) {
      const int a = weld_[static_cast<std::size_t>(e.first)], b = weld_[static_cast<std::size_t>(e.second)];
      if (a == b) continue;
      const auto lo = static_cast<std::uint64_t>(std::min(a, b)), hi = static_cast<std::uint64_t>(std::max(a, b));
      keyed.push_back(lo << 33 | hi << 1 | (a < b ? 1u : 0u));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size();) {
      std::size_t j = i;
      int net = 0;
      for (; j < keyed.size() && keyed[j] >> 1 == keyed[i] >> 1; ++j) net += (keyed[j] & 1u) ? 1 : -1;
      const int lo = static_cast<int>(keyed[i] >> 33), hi = static_cast<int>((keyed[i] >> 1) & 0xffffffffu);
      // The surface runs lo->hi when net > 0, so the cap runs hi->lo.
      for (int k = 0; k < std::abs(net); ++k) edges.push_back(net > 0 ? std::pair{hi, lo} : std::pair{lo, hi});
      i = j;
    }
    std::sort(edges.begin(), edges.end());
    std::vector<char> used(edges.size(), 0);
    // Per point, the first of its outgoing edges that may still be unused: the chaining stays linear.
    std::vector<int> cursor(points2d_.size(), -1);
    for (std::size_t e = edges.size(); e-- > 0;) cursor[static_cast<std::size_t>(edges[e].first)] = static_cast<int>(e);
    auto nextFrom = [&](int from) -> int {
      for (int& c = cursor[static_cast<std::size_t>(from)]; c >= 0 && c < static_cast<int>(edges.size()) && edges[static_cast<std::size_t>(c)].first == from; ++c) {
        if (!used[static_cast<std::size_t>(c)]) return c;
      }
      return -1;
    };
    for (std::size_t e = 0; e < edges.size(); ++e) {
      if (used[e]) continue;
      std::vector<std::uint32_t> loop;
      const int start = edges[e].first;
      int k = static_cast<int>(e);
      while (true) {
        used[static_cast<std::size_t>(k)] = true;
        loop.push_back(static_cast<std::uint32_t>(edges[static_cast<std::size_t>(k)].first));
        const int to = edges[static_cast<std::size_t>(k)].second;
        if (to == start) break;
        k = nextFrom(to);
        if (k < 0) {
          const glm::vec3& at = points3d_[static_cast<std::size_t>(to)];
          Log::Error("mesh {}: the cut outline is open at ({}, {}, {}); the mesh is not closed where the plane crosses it",
                     src_.name, at.x, at.y, at.z);
          return false;
        }
      }
      if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return true;
  }

  glm::vec2 CapUv(const glm::dvec2& p) const {
    const TextureRegion& r = options_.region;
    const double su = outlineSize_.x > 0.0 ? (p.x - outlineMin_.x) / outlineSize_.x : 0.5;
    const double sv = outlineSize_.y > 0.0 ? (p.y - outlineMin_.y) / outlineSize_.y : 0.5;
    // Texture rows run downwards (v = 0 is the image's top), the outline's v upwards.
    return {r.x + static_cast<float>(su) * r.width, r.y + static_cast<float>(1.0 - sv) * r.height};
  }

  static bool Mirrored(const std::vector<std::pair<int, int>>& a, std::vector<std::pair<int, int>> b) {
    if (a.size() != b.size()) return false;
    for (auto& e : b) std::swap(e.first, e.second);
    std::sort(b.begin(), b.end());
    return a == b;
  }

  void Triangulate(const std::vector<std::vector<std::uint32_t>>& loops, std::vector<std::uint32_t>& tris) const {
    if (!PolygonTriangulator::Triangulate(points2d_, loops, tris)) {
      Log::Warn("mesh {}: the cut outline could not be triangulated cleanly ({} loops)", src_.name, loops.size());
    }
  }

  void AddCap(Half& half, int h, const std::vector<std::uint32_t>& tris) {
    Mesh& m = *half.mesh;
    int sub = options_.capSubMesh;
    if (sub < 0 || sub >= m.subMeshCount()) {
      sub = m.subMeshCount();
      m.subMeshes.emplace_back();
    }
    const std::size_t capStart = m.positions.size();
    const glm::vec3 out = h == UPPER ? -normal_ : normal_;
    std::vector<int> capVertex(points2d_.size(), -1);
    auto& idx = m.subMeshes[static_cast<std::size_t>(sub)];
    for (std::uint32_t p : tris) {
      if (capVertex[p] < 0) capVertex[p] = static_cast<int>(PushVertex(half, points3d_[p], out, CapUv(points2d_[p]), glm::vec4(1.0f)));
      idx.push_back(static_cast<std::uint32_t>(capVertex[p]));
    }
    if (!hasNormals_) {
      m.RecalculateNormals();
      std::fill(m.normals.begin() + static_cast<std::ptrdiff_t>(capStart), m.normals.end(), out);
    }
  }

  const Mesh& src_;
  glm::vec3 point_, normal_, axisU_{1, 0, 0}, axisV_{0, 1, 0};
  const SliceOptions& options_;
  bool hasNormals_ = false, hasColors_ = false;
  int windingSign_ = 0;
  std::vector<float> dist_;
  std::vector<std::int8_t> side_;
  std::size_t sideCount_[2] = {0, 0};  // vertices each half keeps
  std::size_t onPlane_ = 0, crossingFaces_ = 0, faceStart_ = 0;
  std::vector<std::uint8_t> code_;  // 1 above, 2 below, 3 on the plane: faces OR them
  std::vector<std::uint8_t> faceCode_;  // OR of the corners' codes, per face, sub-meshes in turn
  std::vector<std::size_t> crossing_;  // first index of each face the general path must cut
  std::vector<int> vertexPlane_;
  std::vector<glm::vec3> planePos_;
  std::vector<Cut> cuts_;
  std::optional<CutTable> cutTable_;
  Half halves_[2];
  std::vector<int> weld_;
  std::vector<glm::dvec2> points2d_;
  std::vector<glm::vec3> points3d_;
  glm::dvec2 outlineMin_{0.0}, outlineSize_{0.0};
};

}  // namespace

std::optional<MeshHalves> MeshSlicer::SliceMesh(const Mesh& source, const SlicePlane& plane, const SliceOptions& options) {
  const float len = glm::length(plane.normal);
  if (!(len > 1e-20f) || !std::isfinite(len) || !std::isfinite(glm::dot(plane.point, plane.point))) {
    Log::Error("mesh {}: cannot cut with a plane of normal ({}, {}, {})", source.name, plane.normal.x, plane.normal.y,
               plane.normal.z);
    return std::nullopt;
  }
  if (source.positions.empty() || source.indexCount() == 0) return std::nullopt;
  if (!source.Validate()) {
    Log::Error("mesh {}: not cut, its data is inconsistent", source.name);
    return std::nullopt;
  }
  return Cutter(source, plane.point, plane.normal / len, options).Run();
}

std::optional<std::pair<GameObject*, GameObject*>> MeshSlicer::Slice(GameObject* source, const glm::vec3& worldPoint,
                                                                     const glm::vec3& worldNormal, const TextureRegion& region,
                                                                     std::shared_ptr<Material> capMaterial) {
  if (!source) return std::nullopt;
  auto* renderer = source->GetComponent<MeshRenderer>();
  std::shared_ptr<Mesh> mesh = renderer ? renderer->mesh() : nullptr;
  if (!mesh) {
    if (auto* filter = source->GetComponent<MeshFilter>()) mesh = filter->mesh;
  }
  if (!mesh) {
    Log::Error("MeshSlicer: {} has no mesh to cut", source->name());
    return std::nullopt;
  }
  // A plane maps to the mesh's space with the inverse of the placement for its point and the
  // transpose of the linear part for its normal (scale included).
  const Transform* t = source->transform();
  const glm::vec3 localPoint = glm::vec3(t->worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
  const glm::vec3 localNormal = glm::transpose(glm::mat3(t->localToWorldMatrix())) * worldNormal;
  SliceOptions options;
  options.region = region;
  auto halves = SliceMesh(*mesh, {localPoint, localNormal}, options);
  if (!halves) return std::nullopt;

  std::vector<std::shared_ptr<Material>> materials = renderer ? renderer->sharedMaterials() : std::vector<std::shared_ptr<Material>>{};
  // The renderer lets its last material serve any further sub-mesh; the cap needs a slot of its own.
  const std::size_t subMeshes = mesh->subMeshes.size();
  while (!materials.empty() && materials.size() < subMeshes) materials.push_back(materials.back());
  materials.resize(subMeshes);
  materials.push_back(std::move(capMaterial));

  Transform* parent = source->parentObject() ? source->parentObject()->transform() : nullptr;
  auto make = [&](const std::shared_ptr<Mesh>& half, const char* suffix) {
    GameObject* go = GameObject::Create(source->name() + suffix, parent);
    go->transform()->SetLocalPosition(t->localPosition());
    go->transform()->SetLocalRotation(t->localRotation());
    go->transform()->SetLocalScale(t->localScale());
    go->AddComponent<MeshFilter>()->mesh = half;
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMaterials(materials);
    if (renderer) r->castShadows = renderer->castShadows;
    return go;
  };
  return std::pair{make(halves->upper, "_upper"), make(halves->lower, "_lower")};
}

}  // namespace engine

#pragma once
// Several hundred cuts of the test shapes by planes from a fixed sequence: through the middle and
// past the edges, through vertices along the axes and tilted every way, some into a given cap
// sub-mesh, some of a half cut again, and of meshes without normals or UVs. Their results are
// hashed bit for bit, so that work done for speed is seen to leave every half and every hull
// exactly as it was.
#include "engine/geometry/MeshSlicer.hpp"
#include "tests/engine/geometry/TestShapes.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace brevo::test {

// FNV-1a over bytes: the same on every platform, unlike std::hash.
class Digest {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ b[i]) * 0x100000001b3ull;
  }
  void Number(std::uint64_t v) { Bytes(&v, sizeof v); }
  void Text(const std::string& s) {
    Number(s.size());
    Bytes(s.data(), s.size());
  }
  template <class T>
  void Array(std::span<const T> v) {
    Number(v.size());
    Bytes(v.data(), v.size_bytes());
  }
  void Arrays(const engine::MeshArrays& m) {
    Array<glm::vec3>(m.positions);
    Array<glm::vec3>(m.normals);
    Array<glm::vec2>(m.uvs);
    Array<glm::vec4>(m.colors);
    Number(m.subMeshes.size());
    for (const auto& sub : m.subMeshes) Array<std::uint32_t>(sub);
  }
  void Result(const engine::SliceResult& r) {
    Text(r.error);
    Text(r.warning);
    Number(r.halves.has_value());
    if (r.halves) Arrays(r.halves->upper), Arrays(r.halves->lower);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

struct CorpusCut {
  engine::SlicePlane plane;
  engine::SliceOptions options;
};

struct CorpusShape {
  std::string name;
  std::function<MeshPtr()> make;
  int cuts;
};

inline MeshPtr Without(MeshPtr m, bool normals, bool uvs) {
  if (!normals) m->normals.clear();
  if (!uvs) m->uvs.clear();
  return m;
}

// The upper half of the fruit's usual cut, to be cut again as the game cuts a half.
inline MeshPtr FruitHalf() {
  auto result = engine::MeshSlicer::Cut(*Fruit(), {{0.07f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
  return std::make_shared<MeshArrays>(result.halves ? std::move(result.halves->upper) : MeshArrays{});
}

inline const std::vector<CorpusShape>& CorpusShapes() {
  static const std::vector<CorpusShape> shapes = {
      {"Fruit", Fruit, 200},
      {"FruitHalf", FruitHalf, 60},
      {"FruitWithoutNormals", [] { return Without(Fruit(), false, true); }, 20},
      {"FruitWithoutUvs", [] { return Without(Fruit(), true, false); }, 20},
      {"Sphere", [] { return Sphere(0.5f, 32, 32); }, 80},
      {"LatLongSphere", [] { return LatLongSphere(1.0f, 24, 16); }, 40},
      {"Torus", [] { return Torus(1.0f, 0.3f, 48, 24); }, 60},
      {"UPrism", UPrism, 40},
      {"Cube", Cube, 40},
      {"TwoCopiesOfACube", TwoCopiesOfACube, 20},
  };
  return shapes;
}

// The planes for one shape, from a fixed sequence (mt19937's output is fixed by the standard; its
// distributions are not, so numbers are made from its raw output here).
inline std::vector<CorpusCut> CorpusCuts(const MeshArrays& m, int count, std::uint32_t seed) {
  if (m.positions.empty()) return {};
  std::mt19937 rng(seed);
  auto unit = [&] { return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f); };
  auto direction = [&] {
    glm::vec3 d(0.0f);
    while (glm::dot(d, d) < 0.01f) d = glm::vec3(unit(), unit(), unit()) * 2.0f - 1.0f;
    return d;
  };
  glm::vec3 lo = m.positions.empty() ? glm::vec3(0.0f) : m.positions[0], hi = lo;
  for (const auto& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
  std::vector<CorpusCut> out;
  for (int k = 0; k < count; ++k) {
    CorpusCut c;
    const glm::vec3 t(unit(), unit(), unit());
    const glm::vec3& vertex = m.positions[rng() % m.positions.size()];
    switch (k % 4) {
      case 0: c.plane = {lo + (hi - lo) * (0.1f + 0.8f * t), direction()}; break;
      case 1: c.plane = {lo + (hi - lo) * t, direction()}; break;
      case 2: {
        glm::vec3 axis(0.0f);
        axis[static_cast<int>(rng() % 3)] = 1.0f;
        c.plane = {vertex, axis};
        break;
      }
      default: c.plane = {vertex, direction()}; break;
    }
    if (k % 5 == 0) c.options = {{0.25f, 0.5f, 0.25f, 0.125f}, 0};
    out.push_back(c);
  }
  return out;
}

}  // namespace brevo::test

#include "engine/geometry/MeshSlicer.hpp"

#include "tests/engine/geometry/CutCorpus.hpp"
#include "tests/engine/geometry/TestShapes.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace brevo::test {
namespace {

using Mesh = engine::MeshArrays;

std::optional<engine::SliceHalves> SliceMesh(const Mesh& source, const engine::SlicePlane& plane,
                                             const engine::SliceOptions& options = {}) {
  return engine::MeshSlicer::Cut(source, plane, options).halves;
}

// ---- measurements ----

double Volume(const Mesh& m) {
  double v = 0.0;
  for (const auto& sub : m.subMeshes) {
    for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
      const glm::dvec3 a = m.positions[sub[t]], b = m.positions[sub[t + 1]], c = m.positions[sub[t + 2]];
      v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
  }
  return v;
}

double Area(const Mesh& m, int sub) {
  double area = 0.0;
  const auto& idx = m.subMeshes[static_cast<std::size_t>(sub)];
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::dvec3 a = m.positions[idx[t]], b = m.positions[idx[t + 1]], c = m.positions[idx[t + 2]];
    area += 0.5 * glm::length(glm::cross(b - a, c - a));
  }
  return area;
}

// Closed and consistently wound once vertices are merged by position: every directed edge is
// matched by as many edges running the other way (each edge between two faces, no crack, no face
// turned wrong). Returns the first fault found, empty when closed.
std::string ClosedFault(const Mesh& m) {
  // Points within a hair of each other are one point (a sweep along x, not a grid, so that no
  // pair is split by a cell border).
  constexpr float HAIR = 2e-7f;
  std::vector<std::uint32_t> order(m.positions.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return m.positions[a].x < m.positions[b].x; });
  std::vector<int> weld(m.positions.size(), -1);
  int next = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const glm::vec3& p = m.positions[order[k]];
    for (std::size_t j = k; j-- > 0 && p.x - m.positions[order[j]].x <= HAIR;) {
      const glm::vec3 d = glm::abs(p - m.positions[order[j]]);
      if (d.y <= HAIR && d.z <= HAIR) {
        weld[order[k]] = weld[order[j]];
        break;
      }
    }
    if (weld[order[k]] < 0) weld[order[k]] = next++;
  }
  auto id = [&](std::uint32_t i) { return weld[i]; };
  std::map<std::pair<int, int>, int> directed;
  for (std::size_t s = 0; s < m.subMeshes.size(); ++s) {
    const auto& sub = m.subMeshes[s];
    for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
      const int v[3] = {id(sub[t]), id(sub[t + 1]), id(sub[t + 2])};
      for (int k = 0; k < 3; ++k) {
        // A needle split across its width may leave two corners within a hair: such an edge has
        // no length and pairs with nothing.
        if (v[k] != v[(k + 1) % 3]) ++directed[{v[k], v[(k + 1) % 3]}];
      }
    }
  }
  for (const auto& [e, n] : directed) {
    auto back = directed.find({e.second, e.first});
    if (back == directed.end() || back->second != n) return "an edge not matched by an edge of a face turned the other way";
  }
  return directed.empty() ? "no faces" : "";
}

struct Snapshot {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::vector<std::uint32_t>> subMeshes;
  explicit Snapshot(const Mesh& m) : positions(m.positions), normals(m.normals), uvs(m.uvs), colors(m.colors), subMeshes(m.subMeshes) {}
  bool operator==(const Snapshot&) const = default;
};

// ---- cuts that must succeed ----

struct CutCase {
  std::string name;
  std::function<MeshPtr()> make;
  engine::SlicePlane plane;
  double capArea;  // NaN: not known in closed form
};

std::string CaseName(const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; }

double RegularPolygonArea(int n, double r) { return 0.5 * n * std::sin(glm::two_pi<double>() / n) * r * r; }

const double NOT_KNOWN = std::nan("");

const std::vector<CutCase> CUT_CASES = {
    {"CubeOffCentre", Cube, {{0.1f, 0, 0}, {1, 0, 0}}, 1.0},
    {"CubeTilted", Cube, {{0.05f, 0.02f, 0}, {1, 0.7f, 0.3f}}, NOT_KNOWN},
    // Through four corners and along two edges of the cube.
    {"CubeThroughCornersAndEdges", Cube, {{0, 0, 0}, {1, 0, -1}}, std::sqrt(2.0)},
    // The equator's vertices lie exactly on the plane.
    {"SphereThroughARingOfVertices", [] { return Sphere(0.5f, 32, 32); }, {{0, 0, 0}, {0, 1, 0}},
     RegularPolygonArea(32, 0.5)},
    {"SphereAnyPlane", [] { return Sphere(0.5f, 32, 32); }, {{0.13f, -0.07f, 0.05f}, {0.3f, -0.2f, 0.9f}}, NOT_KNOWN},
    // Cross-section: the concave U itself.
    {"UPrismAlongItsFace", UPrism, {{0, 0, 0.5f}, {0, 0, 1}}, 7.0},
    // Cross-section: two separate rectangles, one per arm.
    {"UPrismAcrossBothArms", UPrism, {{0, 2, 0}, {0, 1, 0}}, 2.0},
    // The floor of the notch lies in the plane: it stays with the lower half, and each cap covers
    // only the two arms.
    {"UPrismAtTheNotchFloor", UPrism, {{0, 1, 0}, {0, 1, 0}}, 2.0},
    // Cross-section: a ring (an outline with a hole); every vertex of it is a mesh vertex.
    {"TorusThroughItsHole", [] { return Torus(1.0f, 0.3f, 48, 24); }, {{0, 0, 0}, {0, 1, 0}},
     RegularPolygonArea(48, 1.3) - RegularPolygonArea(48, 0.7)},
    // Cross-section: the two tube discs.
    {"TorusAcrossItsTube", [] { return Torus(1.0f, 0.3f, 48, 24); }, {{0, 0, 0}, {1, 0, 0}},
     2.0 * RegularPolygonArea(24, 0.3)},
    // Cross-section: the same square twice over, capped twice.
    {"TwoCopiesOfACube", TwoCopiesOfACube, {{0.1f, 0, 0}, {1, 0, 0}}, 2.0},
};

class MeshSlicerCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(MeshSlicerCutTest, HalvesAreClosedAndAddUpToTheSource) {
  const CutCase& c = GetParam();
  const MeshPtr source = c.make();
  ASSERT_EQ(ClosedFault(*source), "") << "the test shape itself";
  const Snapshot before(*source);
  const engine::TextureRegion region{0.25f, 0.5f, 0.25f, 0.125f};
  auto halves = SliceMesh(*source, c.plane, {region, -1});
  ASSERT_TRUE(halves.has_value());
  EXPECT_TRUE(Snapshot(*source) == before) << "the source changed";

  const double v = Volume(*source), vu = Volume(halves->upper), vl = Volume(halves->lower);
  EXPECT_GT(vu, 0.0);
  EXPECT_GT(vl, 0.0);
  EXPECT_NEAR((vu + vl) / v, 1.0, 1e-4);

  const glm::vec3 n = glm::normalize(c.plane.normal);
  const int capSub = source->subMeshCount();
  for (const Mesh* half : {&halves->upper, &halves->lower}) {
    SCOPED_TRACE(half == &halves->upper ? "upper" : "lower");
    EXPECT_EQ(engine::MeshProblem(*half), "");
    EXPECT_EQ(ClosedFault(*half), "");
    ASSERT_EQ(half->subMeshCount(), capSub + 1);
    const float sign = half == &halves->upper ? 1.0f : -1.0f;
    for (const auto& p : half->positions) EXPECT_GE(sign * glm::dot(p - c.plane.point, n), -1e-5f);
    if (!std::isnan(c.capArea)) {
      EXPECT_NEAR(Area(*half, capSub), c.capArea, 1e-4 * c.capArea);
    }
    for (std::uint32_t i : half->subMeshes[static_cast<std::size_t>(capSub)]) {
      EXPECT_NEAR(glm::dot(half->normals[i], n), -sign, 1e-5f);
      const glm::vec2 uv = half->uvs[i];
      EXPECT_TRUE(uv.x >= region.x && uv.x <= region.x + region.width && uv.y >= region.y && uv.y <= region.y + region.height)
          << uv.x << ", " << uv.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshSlicerCutTest, ::testing::ValuesIn(CUT_CASES), CaseName);

TEST(MeshSlicerTest, OldFacesKeepTheirSubMeshAndTheirSurfaceData) {
  const MeshPtr cube = Cube();
  auto halves = SliceMesh(*cube, {{0, 0.2f, 0}, {0, 1, 0}});
  ASSERT_TRUE(halves.has_value());
  for (const Mesh* half : {&halves->upper, &halves->lower}) {
    ASSERT_EQ(half->subMeshCount(), 3);
    // Sub-mesh 0 holds the faces facing +-x, also where they were split.
    for (std::uint32_t i : half->subMeshes[0]) EXPECT_NEAR(std::abs(half->normals[i].x), 1.0f, 1e-6f);
    for (std::uint32_t i : half->subMeshes[1]) EXPECT_NEAR(half->normals[i].x, 0.0f, 1e-6f);
    EXPECT_FALSE(half->subMeshes[0].empty());
    // A split side face's new corner lies between the face's UVs, at the height of the cut.
    for (std::size_t k = 0; k < half->positions.size(); ++k) {
      if (std::abs(half->positions[k].y - 0.2f) < 1e-6f && std::abs(half->normals[k].x) > 0.5f) {
        EXPECT_GE(half->uvs[k].x, 0.0f);
        EXPECT_LE(half->uvs[k].x, 1.0f);
      }
    }
  }
  // Upper half (y from 0.2 to 0.5): the whole top face and 0.3 of each side face.
  EXPECT_NEAR(Area(halves->upper, 0), 0.6, 1e-5);
  EXPECT_NEAR(Area(halves->upper, 1), 1.6, 1e-5);
  EXPECT_NEAR(Area(halves->lower, 1), 1.0 + 2 * 0.7, 1e-5);
}

TEST(MeshSlicerTest, CapsGoIntoAGivenSubMeshWhenAHalfIsCutAgain) {
  const MeshPtr sphere = Sphere(0.5f, 32, 32);
  auto first = SliceMesh(*sphere, {{0.1f, 0, 0}, {1, 0, 0}});
  ASSERT_TRUE(first.has_value());
  const Mesh& half = first->lower;
  ASSERT_EQ(ClosedFault(half), "");
  auto second = SliceMesh(half, {{0, 0.05f, 0}, {0, 1, 0.2f}}, {{}, 1});
  ASSERT_TRUE(second.has_value());
  for (const Mesh* quarter : {&second->upper, &second->lower}) {
    EXPECT_EQ(quarter->subMeshCount(), 2);
    EXPECT_EQ(ClosedFault(*quarter), "");
  }
  EXPECT_NEAR((Volume(second->upper) + Volume(second->lower)) / Volume(half), 1.0, 1e-4);
}

// Cap vertices and faces of a half: {vertices, faces, vertices that every cap face uses}.
std::tuple<std::size_t, std::size_t, std::size_t> CapShape(const Mesh& half) {
  const auto& cap = half.subMeshes.back();
  std::map<std::uint32_t, std::size_t> uses;
  for (std::uint32_t i : cap) ++uses[i];
  const std::size_t faces = cap.size() / 3;
  std::size_t everywhere = 0;
  for (const auto& [vertex, n] : uses) everywhere += n == faces;
  return {uses.size(), faces, everywhere};
}

TEST(MeshSlicerTest, ACapIsFannedFromInsideOnlyWhenTheFanCoversItOnce) {
  // The sphere's cross-section is convex: one face per outline point, all from one point inside.
  const MeshPtr sphere = Sphere(0.5f, 32, 32);
  auto round = SliceMesh(*sphere, {{0.1f, 0, 0}, {1, 0, 0}});
  ASSERT_TRUE(round.has_value());
  for (const Mesh* half : {&round->upper, &round->lower}) {
    const auto [vertices, faces, everywhere] = CapShape(*half);
    EXPECT_EQ(faces, vertices - 1);
    EXPECT_EQ(everywhere, 1u);
  }
  // The U is concave and its centroid lies outside it: ear clipping keeps to the outline's points
  // (its eight corners and a point on each side face's diagonal).
  const MeshPtr prism = UPrism();
  auto u = SliceMesh(*prism, {{0, 0, 0.5f}, {0, 0, 1}});
  ASSERT_TRUE(u.has_value());
  for (const Mesh* half : {&u->upper, &u->lower}) {
    const auto [vertices, faces, everywhere] = CapShape(*half);
    EXPECT_EQ(vertices, 16u);
    EXPECT_EQ(faces, vertices - 2);
    EXPECT_EQ(everywhere, 0u);
  }
}

// Cuts keep scratch space per thread from one to the next: cuts in turn (a large mesh among them,
// whose scratch space is let go) and cuts on several threads at once give the same halves.
TEST(MeshSlicerTest, CutsGiveTheSameHalvesInAnyOrderAndOnAnyThread) {
  struct Job {
    MeshPtr mesh;
    engine::SlicePlane plane;
  };
  const std::vector<Job> jobs = {
      {Sphere(0.5f, 32, 32), {{0.13f, -0.07f, 0.05f}, {0.3f, -0.2f, 0.9f}}},
      {Torus(1.0f, 0.3f, 48, 24), {{0, 0, 0}, {0, 1, 0}}},
      {UPrism(), {{0, 1, 0}, {0, 1, 0}}},
      {Sphere(0.5f, 256, 160), {{0.1f, 0, 0}, {1, 0, 0}}},
      {Cube(), {{0.05f, 0.02f, 0}, {1, 0.7f, 0.3f}}},
  };
  using Halves = std::pair<Snapshot, Snapshot>;
  auto cut = [&](const Job& job) {
    auto halves = SliceMesh(*job.mesh, job.plane);
    if (!halves) return std::optional<Halves>{};
    return std::optional<Halves>{Halves{Snapshot(halves->upper), Snapshot(halves->lower)}};
  };
  std::vector<std::optional<Halves>> first;
  for (const Job& job : jobs) first.push_back(cut(job));
  for (const auto& halves : first) ASSERT_TRUE(halves.has_value());
  for (std::size_t k = jobs.size(); k-- > 0;) EXPECT_TRUE(cut(jobs[k]) == first[k]) << "cut " << k << " again";

  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        for (std::size_t k = 0; k < jobs.size(); ++k) {
          const std::size_t j = (k + static_cast<std::size_t>(t)) % jobs.size();
          if (!(cut(jobs[j]) == first[j])) ++mismatches[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// The halves of every cut in the corpus, bit for bit, as they were when the slicer's output was
// last checked by the property tests above; a change made for speed must leave them so.
TEST(MeshSlicerTest, ManyCutsGiveExactlyTheHalvesTheyAlwaysGave) {
  const std::map<std::string, std::uint64_t> expected = {
      {"Fruit", 0x861b17e2e204d594},  // 196 of 200 cut
      {"FruitHalf", 0x1da76dbad6cb59ac},  // 57 of 60 cut
      {"FruitWithoutNormals", 0xcaf44f2e3aa833ac},  // 20 of 20 cut
      {"FruitWithoutUvs", 0xac212f14f2aef093},  // 18 of 20 cut
      {"Sphere", 0x4c2b90199806a154},  // 77 of 80 cut
      {"LatLongSphere", 0x17c872d8e48d1596},  // 38 of 40 cut
      {"Torus", 0x0cb381eaaaf6ed59},  // 60 of 60 cut
      {"UPrism", 0x4dd05d8d20e4891c},  // 31 of 40 cut
      {"Cube", 0xda6c69b11752bd0b},  // 25 of 40 cut
      {"TwoCopiesOfACube", 0xae987fb0f8a67af6},  // 14 of 20 cut
  };
  std::uint32_t seed = 1;
  for (const CorpusShape& shape : CorpusShapes()) {
    const MeshPtr mesh = shape.make();
    Digest digest;
    int cut = 0;
    for (const CorpusCut& c : CorpusCuts(*mesh, shape.cuts, seed++)) {
      const engine::SliceResult result = engine::MeshSlicer::Cut(*mesh, c.plane, c.options);
      digest.Result(result);
      cut += result.halves.has_value();
    }
    const auto it = expected.find(shape.name);
    char found[20];
    std::snprintf(found, sizeof found, "0x%016" PRIx64, digest.value());
    EXPECT_EQ(digest.value(), it == expected.end() ? 0 : it->second) << shape.name << " gives " << found;
    // The planes mostly cross the shape: the halves hashed are most of the cuts.
    EXPECT_GT(cut, shape.cuts / 2) << shape.name;
  }
}

// ---- cuts that must give nothing ----

struct NoCutCase {
  std::string name;
  std::function<MeshPtr()> make;
  engine::SlicePlane plane;
  std::string error;  // what the result says is wrong; empty for a plane that only misses
};

const std::vector<NoCutCase> NO_CUT_CASES = {
    {"PlaneBesideTheMesh", Cube, {{2, 0, 0}, {1, 0, 0}}, ""},
    {"PlaneOnAFace", Cube, {{0.5f, 0, 0}, {1, 0, 0}}, ""},
    {"PlaneTouchingOneCorner", Cube, {{0.5f, 0.5f, 0.5f}, {1, 1, 1}}, ""},
    {"ZeroNormal", Cube, {{0, 0, 0}, {0, 0, 0}}, "cannot cut with a plane of normal (0, 0, 0)"},
    {"IndexOutOfRange", [] { auto m = Cube(); m->subMeshes[1][4] = 999; return m; }, {{0, 0, 0}, {1, 0, 0}},
     "not cut, sub-mesh 1 index 999 is out of range (24 vertices)"},
    // Out of range in a face across the plane or wholly on one side of it, by one, past the next
    // power of two, and with the top bit set: each is named, whichever way it is caught.
    {"IndexOneTooBigAcrossThePlane", [] { auto m = Cube(); m->subMeshes[1][4] = 24; return m; }, {{0, 0, 0}, {1, 0, 0}},
     "not cut, sub-mesh 1 index 24 is out of range (24 vertices)"},
    {"IndexOneTooBigOnOneSide", [] { auto m = Cube(); m->subMeshes[0][4] = 24; return m; }, {{0, 0, 0}, {1, 0, 0}},
     "not cut, sub-mesh 0 index 24 is out of range (24 vertices)"},
    {"IndexPastThePowerOfTwo", [] { auto m = Cube(); m->subMeshes[0][1] = 32; return m; }, {{0, 0, 0}, {1, 0, 0}},
     "not cut, sub-mesh 0 index 32 is out of range (24 vertices)"},
    {"IndexWithTheTopBitSet", [] { auto m = Cube(); m->subMeshes[0][2] = 0x80000000u; return m; }, {{0, 0, 0}, {1, 0, 0}},
     "not cut, sub-mesh 0 index 2147483648 is out of range (24 vertices)"},
    {"LargestIndex", [] { auto m = Cube(); m->subMeshes[1][0] = 0xffffffffu; return m; }, {{0, 0, 0}, {1, 0, 0}},
     "not cut, sub-mesh 1 index 4294967295 is out of range (24 vertices)"},
    {"UvsForTooFewVertices", [] { auto m = Cube(); m->uvs.pop_back(); return m; }, {{0, 0, 0}, {1, 0, 0}},
     "not cut, 23 uvs for 24 positions"},
    // A missing face where the plane crosses: the outline cannot close.
    {"OpenWhereThePlaneCrosses", [] { auto m = Cube(); m->subMeshes[1].resize(m->subMeshes[1].size() - 6); return m; },
     {{0, 0, 0}, {1, 0, 0}}, "the cut outline is open at"},
};

class MeshSlicerNoCutTest : public ::testing::TestWithParam<NoCutCase> {};

TEST_P(MeshSlicerNoCutTest, GivesNothingAndLeavesTheSource) {
  const MeshPtr source = GetParam().make();
  const Snapshot before(*source);
  const engine::SliceResult result = engine::MeshSlicer::Cut(*source, GetParam().plane);
  EXPECT_FALSE(result.halves.has_value());
  EXPECT_TRUE(Snapshot(*source) == before);
  if (GetParam().error.empty()) EXPECT_EQ(result.error, "");
  else EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Planes, MeshSlicerNoCutTest, ::testing::ValuesIn(NO_CUT_CASES),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brevo::test

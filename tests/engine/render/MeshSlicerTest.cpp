#include "engine/render/MeshSlicer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "tests/support/EngineFixture.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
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

using engine::Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

// ---- closed test shapes, outward counter-clockwise, with seams where real models have them ----

void AddQuad(Mesh& m, int sub, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 pts[4] = {a, b, c, d};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    m.positions.push_back(pts[k]);
    m.normals.push_back(n);
    m.uvs.push_back(uvs[k]);
  }
  m.subMeshes[static_cast<std::size_t>(sub)].insert(m.subMeshes[static_cast<std::size_t>(sub)].end(),
                                                    {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Unit cube centred on the origin, four vertices per face; faces facing +-x in sub-mesh 0, the
// others in sub-mesh 1.
MeshPtr Cube() {
  auto m = std::make_shared<Mesh>();
  m->name = "cube";
  m->subMeshes.resize(2);
  const float h = 0.5f;
  AddQuad(*m, 0, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
  AddQuad(*m, 0, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
  AddQuad(*m, 1, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
  AddQuad(*m, 1, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
  AddQuad(*m, 1, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
  AddQuad(*m, 1, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
  m->MarkChanged();
  return m;
}

// Two copies of the cube, each with vertices of its own: every edge of a cut through it comes twice
// over, so that the outline is not one where each point has a single edge in and out.
MeshPtr TwoCopiesOfACube() {
  const MeshPtr m = Cube(), other = Cube();
  const auto base = static_cast<std::uint32_t>(m->positions.size());
  m->positions.insert(m->positions.end(), other->positions.begin(), other->positions.end());
  m->normals.insert(m->normals.end(), other->normals.begin(), other->normals.end());
  m->uvs.insert(m->uvs.end(), other->uvs.begin(), other->uvs.end());
  for (std::size_t s = 0; s < m->subMeshes.size(); ++s) {
    for (std::uint32_t i : other->subMeshes[s]) m->subMeshes[s].push_back(base + i);
  }
  m->name = "two-cubes";
  m->MarkChanged();
  return m;
}

// Latitude-longitude sphere with a UV seam and single pole vertices (no zero-area triangles).
MeshPtr Sphere(float r, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  m->subMeshes.resize(1);
  auto& idx = m->subMeshes[0];
  auto add = [&](glm::vec3 n, glm::vec2 uv) {
    m->positions.push_back(n * r);
    m->normals.push_back(n);
    m->uvs.push_back(uv);
    m->colors.push_back({uv.x, uv.y, 0.5f, 1.0f});
    return static_cast<std::uint32_t>(m->positions.size() - 1);
  };
  const std::uint32_t top = add({0, 1, 0}, {0.5f, 0}), bottom = add({0, -1, 0}, {0.5f, 1});
  const std::uint32_t first = static_cast<std::uint32_t>(m->positions.size());
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int y = 1; y < rings; ++y) {
    const float theta = glm::pi<float>() * static_cast<float>(y) / static_cast<float>(rings);
    for (int x = 0; x <= segments; ++x) {
      // The seam's two columns share their positions exactly, as exported models do.
      const float phi = glm::two_pi<float>() * static_cast<float>(x % segments) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
      add(n, {static_cast<float>(x) / static_cast<float>(segments), static_cast<float>(y) / static_cast<float>(rings)});
    }
  }
  const auto bands = static_cast<std::uint32_t>(rings - 2);
  for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(segments); ++x) {
    idx.insert(idx.end(), {top, first + x, first + x + 1});
    const std::uint32_t last = first + bands * row;
    idx.insert(idx.end(), {bottom, last + x + 1, last + x});
    for (std::uint32_t y = 0; y < bands; ++y) {
      const std::uint32_t a = first + y * row + x, b = a + 1, c = a + row, d = c + 1;
      idx.insert(idx.end(), {a, c, d, a, d, b});
    }
  }
  m->MarkChanged();
  return m;
}

// Torus around the y axis, rows of vertices repeated at the seams.
MeshPtr Torus(float major, float minor, int segments, int sides) {
  auto m = std::make_shared<Mesh>();
  m->name = "torus";
  m->subMeshes.resize(1);
  const auto row = static_cast<std::uint32_t>(sides + 1);
  for (int i = 0; i <= segments; ++i) {
    const float u = glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
    const glm::vec3 radial(std::cos(u), 0, std::sin(u));
    for (int j = 0; j <= sides; ++j) {
      const float v = glm::two_pi<float>() * static_cast<float>(j % sides) / static_cast<float>(sides);
      const glm::vec3 n = radial * std::cos(v) + glm::vec3(0, std::sin(v), 0);
      m->positions.push_back(radial * major + n * minor);
      m->normals.push_back(n);
      m->uvs.push_back({static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j) / static_cast<float>(sides)});
    }
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
      const std::uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      m->subMeshes[0].insert(m->subMeshes[0].end(), {a, b, d, a, d, c});
    }
  }
  m->MarkChanged();
  return m;
}

// A U-shaped prism (3 wide, 3 high, a 1 x 2 notch from the top) from z = 0 to z = 1.
MeshPtr UPrism() {
  const std::vector<glm::vec2> p = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  const std::vector<std::uint32_t> face = {0, 1, 4, 0, 4, 5, 1, 2, 4, 2, 3, 4, 0, 5, 7, 5, 6, 7};
  auto m = std::make_shared<Mesh>();
  m->name = "u-prism";
  m->subMeshes.resize(1);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
    AddQuad(*m, 0, {a, 0}, {b, 0}, {b, 1}, {a, 1});
  }
  for (int z = 0; z <= 1; ++z) {
    const auto base = static_cast<std::uint32_t>(m->positions.size());
    for (const auto& q : p) {
      m->positions.push_back({q, static_cast<float>(z)});
      m->normals.push_back({0, 0, z ? 1.0f : -1.0f});
      m->uvs.push_back(q / 3.0f);
    }
    for (std::size_t t = 0; t < face.size(); t += 3) {
      const std::uint32_t a = base + face[t], b = base + face[t + 1], c = base + face[t + 2];
      m->subMeshes[0].insert(m->subMeshes[0].end(), z ? std::initializer_list<std::uint32_t>{a, b, c} : std::initializer_list<std::uint32_t>{a, c, b});
    }
  }
  m->MarkChanged();
  return m;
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
  auto halves = engine::MeshSlicer::SliceMesh(*source, c.plane, {region, -1});
  ASSERT_TRUE(halves.has_value());
  EXPECT_TRUE(Snapshot(*source) == before) << "the source changed";

  const double v = Volume(*source), vu = Volume(*halves->upper), vl = Volume(*halves->lower);
  EXPECT_GT(vu, 0.0);
  EXPECT_GT(vl, 0.0);
  EXPECT_NEAR((vu + vl) / v, 1.0, 1e-4);

  const glm::vec3 n = glm::normalize(c.plane.normal);
  const int capSub = source->subMeshCount();
  for (const Mesh* half : {halves->upper.get(), halves->lower.get()}) {
    SCOPED_TRACE(half->name);
    EXPECT_TRUE(half->Validate());
    EXPECT_EQ(ClosedFault(*half), "");
    ASSERT_EQ(half->subMeshCount(), capSub + 1);
    const float sign = half == halves->upper.get() ? 1.0f : -1.0f;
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
  auto halves = engine::MeshSlicer::SliceMesh(*cube, {{0, 0.2f, 0}, {0, 1, 0}});
  ASSERT_TRUE(halves.has_value());
  for (const Mesh* half : {halves->upper.get(), halves->lower.get()}) {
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
  EXPECT_NEAR(Area(*halves->upper, 0), 0.6, 1e-5);
  EXPECT_NEAR(Area(*halves->upper, 1), 1.6, 1e-5);
  EXPECT_NEAR(Area(*halves->lower, 1), 1.0 + 2 * 0.7, 1e-5);
}

TEST(MeshSlicerTest, CapsGoIntoAGivenSubMeshWhenAHalfIsCutAgain) {
  const MeshPtr sphere = Sphere(0.5f, 32, 32);
  auto first = engine::MeshSlicer::SliceMesh(*sphere, {{0.1f, 0, 0}, {1, 0, 0}});
  ASSERT_TRUE(first.has_value());
  const Mesh& half = *first->lower;
  ASSERT_EQ(ClosedFault(half), "");
  auto second = engine::MeshSlicer::SliceMesh(half, {{0, 0.05f, 0}, {0, 1, 0.2f}}, {{}, 1});
  ASSERT_TRUE(second.has_value());
  for (const Mesh* quarter : {second->upper.get(), second->lower.get()}) {
    EXPECT_EQ(quarter->subMeshCount(), 2);
    EXPECT_EQ(ClosedFault(*quarter), "");
  }
  EXPECT_NEAR((Volume(*second->upper) + Volume(*second->lower)) / Volume(half), 1.0, 1e-4);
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
  auto round = engine::MeshSlicer::SliceMesh(*sphere, {{0.1f, 0, 0}, {1, 0, 0}});
  ASSERT_TRUE(round.has_value());
  for (const Mesh* half : {round->upper.get(), round->lower.get()}) {
    const auto [vertices, faces, everywhere] = CapShape(*half);
    EXPECT_EQ(faces, vertices - 1);
    EXPECT_EQ(everywhere, 1u);
  }
  // The U is concave and its centroid lies outside it: ear clipping keeps to the outline's points
  // (its eight corners and a point on each side face's diagonal).
  const MeshPtr prism = UPrism();
  auto u = engine::MeshSlicer::SliceMesh(*prism, {{0, 0, 0.5f}, {0, 0, 1}});
  ASSERT_TRUE(u.has_value());
  for (const Mesh* half : {u->upper.get(), u->lower.get()}) {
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
    auto halves = engine::MeshSlicer::SliceMesh(*job.mesh, job.plane);
    if (!halves) return std::optional<Halves>{};
    return std::optional<Halves>{Halves{Snapshot(*halves->upper), Snapshot(*halves->lower)}};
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

// ---- cuts that must give nothing ----

struct NoCutCase {
  std::string name;
  std::function<MeshPtr()> make;
  engine::SlicePlane plane;
};

const std::vector<NoCutCase> NO_CUT_CASES = {
    {"PlaneBesideTheMesh", Cube, {{2, 0, 0}, {1, 0, 0}}},
    {"PlaneOnAFace", Cube, {{0.5f, 0, 0}, {1, 0, 0}}},
    {"PlaneTouchingOneCorner", Cube, {{0.5f, 0.5f, 0.5f}, {1, 1, 1}}},
    {"ZeroNormal", Cube, {{0, 0, 0}, {0, 0, 0}}},
    {"IndexOutOfRange", [] { auto m = Cube(); m->subMeshes[1][4] = 999; return m; }, {{0, 0, 0}, {1, 0, 0}}},
    // A missing face where the plane crosses: the outline cannot close.
    {"OpenWhereThePlaneCrosses", [] { auto m = Cube(); m->subMeshes[1].resize(m->subMeshes[1].size() - 6); return m; },
     {{0, 0, 0}, {1, 0, 0}}},
};

class MeshSlicerNoCutTest : public ::testing::TestWithParam<NoCutCase> {};

TEST_P(MeshSlicerNoCutTest, GivesNothingAndLeavesTheSource) {
  const MeshPtr source = GetParam().make();
  const Snapshot before(*source);
  EXPECT_FALSE(engine::MeshSlicer::SliceMesh(*source, GetParam().plane).has_value());
  EXPECT_TRUE(Snapshot(*source) == before);
}

INSTANTIATE_TEST_SUITE_P(Planes, MeshSlicerNoCutTest, ::testing::ValuesIn(NO_CUT_CASES),
                         [](const auto& info) { return info.param.name; });

// ---- scene objects ----

class MeshSlicerObjectTest : public EngineTest {};

TEST_F(MeshSlicerObjectTest, MakesTwoObjectsBesideTheSourceWithItsMaterialsAndTheCapMaterial) {
  auto* parent = engine::GameObject::Create("Level");
  parent->transform()->SetPosition({0, 0, 10});
  auto* fruit = engine::GameObject::Create("Apple", parent->transform());
  fruit->SetTag("Fruit");
  fruit->transform()->SetLocalPosition({1, 0.5f, 2});
  fruit->transform()->SetLocalEulerAngles({0, 90, 0});
  fruit->transform()->SetLocalScale({2, 2, 2});
  const MeshPtr mesh = Sphere(0.5f, 32, 32);
  auto* renderer = fruit->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  auto skin = std::make_shared<engine::Material>(engine::ShaderKind::Lit, glm::vec4(1, 0, 0, 1));
  auto pulp = std::make_shared<engine::Material>(engine::ShaderKind::Lit, glm::vec4(1, 1, 0, 1));
  renderer->SetMaterial(skin);
  const Snapshot before(*mesh);

  // World plane x = 1.3: through the fruit, whose centre is at x = 1.
  const auto halves = engine::MeshSlicer::Slice(fruit, {1.3f, 0.5f, 12}, {1, 0, 0}, {}, pulp);
  ASSERT_TRUE(halves.has_value());
  for (engine::GameObject* half : {halves->first, halves->second}) {
    SCOPED_TRACE(half->name());
    EXPECT_EQ(half->parentObject(), parent);
    EXPECT_NE(half->tag(), "Fruit");
    EXPECT_EQ(half->transform()->position(), fruit->transform()->position());
    EXPECT_EQ(half->transform()->lossyScale(), fruit->transform()->lossyScale());
    auto* filter = half->GetComponent<engine::MeshFilter>();
    auto* r = half->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(filter && r && filter->mesh);
    EXPECT_EQ(r->mesh(), filter->mesh);
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[0], skin);
    EXPECT_EQ(r->sharedMaterials()[1], pulp);
  }
  // Upper is on the side the normal points to; the plane splits the world bounds at x = 1.3.
  EXPECT_NEAR(halves->first->GetComponent<engine::MeshRenderer>()->bounds().min().x, 1.3f, 1e-4f);
  EXPECT_NEAR(halves->second->GetComponent<engine::MeshRenderer>()->bounds().max().x, 1.3f, 1e-4f);
  EXPECT_NEAR(halves->second->GetComponent<engine::MeshRenderer>()->bounds().min().x, 0.0f, 1e-4f);
  // The source is untouched and keeps its own mesh and material.
  EXPECT_EQ(renderer->mesh(), mesh);
  EXPECT_EQ(renderer->sharedMaterial(), skin);
  EXPECT_TRUE(Snapshot(*mesh) == before);
}

TEST_F(MeshSlicerObjectTest, APlaneThatMissesCreatesNothing) {
  auto* fruit = engine::GameObject::Create("Apple");
  fruit->AddComponent<engine::MeshFilter>()->mesh = Cube();
  fruit->AddComponent<engine::MeshRenderer>();
  const std::size_t roots = fruit->scene()->rootCount();
  EXPECT_FALSE(engine::MeshSlicer::Slice(fruit, {3, 0, 0}, {1, 0, 0}, {}, nullptr).has_value());
  EXPECT_EQ(fruit->scene()->rootCount(), roots);
  auto* empty = engine::GameObject::Create("Nothing");
  EXPECT_FALSE(engine::MeshSlicer::Slice(empty, {0, 0, 0}, {1, 0, 0}, {}, nullptr).has_value());
}

}  // namespace
}  // namespace brevo::test

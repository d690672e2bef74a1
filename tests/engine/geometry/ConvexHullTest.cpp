#include "engine/geometry/ConvexHull.hpp"

#include "engine/geometry/MeshSlicer.hpp"
#include "tests/engine/geometry/CutCorpus.hpp"
#include "tests/engine/geometry/TestShapes.hpp"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <random>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

std::vector<glm::vec3> SpherePoints(int segments, int rings, float r) {
  return LatLongSphere(2 * r, segments, rings)->positions;
}

std::vector<glm::vec3> CutSpherePoints(float at) {
  auto sphere = LatLongSphere(1.0f, 32, 32);
  auto result = engine::MeshSlicer::Cut(*sphere, {{at, 0, 0}, {1, 0, 0}});
  return result.halves ? result.halves->upper.positions : std::vector<glm::vec3>{};
}

std::vector<glm::vec3> Cloud() {
  std::mt19937 rng(7);
  std::normal_distribution<float> g(0.0f, 1.0f);
  std::vector<glm::vec3> pts;
  for (int i = 0; i < 3000; ++i) pts.push_back({g(rng) * 2.0f, g(rng) * 0.5f + 3.0f, g(rng)});
  return pts;
}

std::vector<glm::vec3> BoxCorners() {
  std::vector<glm::vec3> pts;
  for (int i = 0; i < 8; ++i) pts.push_back({i & 1 ? 1.5f : -0.5f, i & 2 ? 0.25f : -0.25f, i & 4 ? 2.0f : 1.0f});
  // Points inside and on faces that must not become hull points.
  pts.push_back({0.5f, 0, 1.5f});
  pts.push_back({1.5f, 0, 1.5f});
  return pts;
}

struct HullCase {
  std::string name;
  std::function<std::vector<glm::vec3>()> points;
  std::size_t maxPoints;
  float maxInflation;
};

const std::vector<HullCase> HULL_CASES = {
    {"Sphere", [] { return SpherePoints(32, 32, 0.5f); }, 32, 1.12f},
    {"HalfOfACutSphere", [] { return CutSpherePoints(0.1f); }, 32, 1.2f},
    // A thin cap cut off near the edge: its centre lies close to the cut face, so scaling about it
    // to take in the points between the extreme directions would blow the hull up; they become
    // corners instead.
    {"ThinCapOfACutSphere", [] { return CutSpherePoints(0.42f); }, 48, 1.3f},
    {"GaussianCloud", Cloud, 32, 1.6f},
    // A box is its own hull: exactly its corners, nothing scaled.
    {"Box", BoxCorners, 8, 1.0f + 1e-5f},
};

class ConvexHullTest : public ::testing::TestWithParam<HullCase> {};

TEST_P(ConvexHullTest, HoldsEveryPointWithFewCorners) {
  const auto pts = GetParam().points();
  ASSERT_GT(pts.size(), 4u);
  const engine::ConvexHull hull = engine::ConvexHull::Build(pts);
  ASSERT_FALSE(hull.flat());
  EXPECT_GE(hull.points().size(), 4u);
  EXPECT_LE(hull.points().size(), GetParam().maxPoints);
  EXPECT_LE(hull.inflation(), GetParam().maxInflation);
  for (const auto& p : pts) ASSERT_TRUE(hull.Contains(p, 1e-5f)) << p.x << ", " << p.y << ", " << p.z;
  // A true hull, not a loose box: every facet carries three corners or more, every corner sits on
  // three facets or more.
  for (const glm::vec4& f : hull.planes()) {
    int on = 0;
    for (const auto& p : hull.points()) on += std::abs(glm::dot(glm::vec3(f), p) - f.w) < 1e-4f ? 1 : 0;
    EXPECT_GE(on, 3);
  }
  for (const auto& p : hull.points()) {
    int on = 0;
    for (const glm::vec4& f : hull.planes()) on += std::abs(glm::dot(glm::vec3(f), p) - f.w) < 1e-4f ? 1 : 0;
    EXPECT_GE(on, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConvexHullTest, ::testing::ValuesIn(HULL_CASES),
                         [](const auto& info) { return info.param.name; });

void HashHull(Digest& digest, const engine::ConvexHull& hull) {
  digest.Array<glm::vec3>(hull.points());
  digest.Array<glm::vec4>(hull.planes());
  const float inflation = hull.inflation();
  digest.Bytes(&inflation, sizeof inflation);
}

bool SameHull(const engine::ConvexHull& a, const engine::ConvexHull& b) {
  Digest da, db;
  HashHull(da, a);
  HashHull(db, b);
  return da.value() == db.value();
}

// The hulls of the halves of every cut in the corpus: bit for bit what they always were, and the
// same when a half's cap copies are left out, which are each some earlier vertex exactly.
TEST(ConvexHullCorpusTest, HullsOfCutHalvesStayExactlyAsTheyWereWithOrWithoutTheCapCopies) {
  const std::map<std::string, std::uint64_t> expected = {
      {"Fruit", 0xce6ce686111b2645},
      {"FruitHalf", 0xba1f828d06917d72},
      {"FruitWithoutNormals", 0xf22ab79bb5c1e3c9},
      {"FruitWithoutUvs", 0x48c3fd1d8dfe2578},
      {"Sphere", 0x6b5285c42e3f8c8b},
      {"LatLongSphere", 0x0c85d61b09cad39a},
      {"Torus", 0x588c6c2f8c122ce7},
      {"UPrism", 0x11ce13727c548ff5},
      {"Cube", 0x8f68b388aea9b0c8},
      {"TwoCopiesOfACube", 0xc6e205356b0cbdd6},
  };
  std::uint32_t seed = 1;
  std::size_t halves = 0, skipped = 0;
  for (const CorpusShape& shape : CorpusShapes()) {
    const MeshPtr mesh = shape.make();
    Digest digest;
    for (const CorpusCut& c : CorpusCuts(*mesh, shape.cuts, seed++)) {
      auto result = engine::MeshSlicer::Cut(*mesh, c.plane, c.options);
      if (!result.halves) continue;
      for (const MeshArrays* half : {&result.halves->upper, &result.halves->lower}) {
        const std::span<const glm::vec3> leading = half->leadingPositions();
        const std::set<std::tuple<float, float, float>> earlier = [&] {
          std::set<std::tuple<float, float, float>> out;
          for (const auto& p : leading) out.insert({p.x, p.y, p.z});
          return out;
        }();
        for (std::size_t i = leading.size(); i < half->positions.size(); ++i) {
          const glm::vec3& p = half->positions[i];
          ASSERT_TRUE(earlier.count({p.x, p.y, p.z})) << shape.name << ": vertex " << i << " repeats none before it";
        }
        const engine::ConvexHull hull = engine::ConvexHull::Build(half->positions);
        HashHull(digest, hull);
        EXPECT_TRUE(SameHull(engine::ConvexHull::Build(leading), hull)) << shape.name;
        ++halves;
        skipped += half->positions.size() - leading.size();
      }
    }
    const auto it = expected.find(shape.name);
    char found[20];
    std::snprintf(found, sizeof found, "0x%016" PRIx64, digest.value());
    EXPECT_EQ(digest.value(), it == expected.end() ? 0 : it->second) << shape.name << " gives " << found;
  }
  // Most halves have a cap of copies to leave out.
  EXPECT_GT(skipped, 20 * halves);
}

TEST(ConvexHullFlatTest, FlatAndEmptyInputGiveNoFaces) {
  std::vector<glm::vec3> flat;
  for (int i = 0; i < 50; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 50.0f;
    flat.push_back({std::cos(a), 2.0f, std::sin(a)});
  }
  const auto hull = engine::ConvexHull::Build(flat);
  EXPECT_TRUE(hull.flat());
  EXPECT_GE(hull.points().size(), 3u);
  EXPECT_LE(hull.points().size(), static_cast<std::size_t>(engine::ConvexHull::DIRECTIONS));
  for (const auto& p : hull.points()) EXPECT_NEAR(p.y, 2.0f, 1e-6f);
  EXPECT_TRUE(engine::ConvexHull::Build({}).points().empty());
}

}  // namespace
}  // namespace brevo::test

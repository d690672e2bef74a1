// One cut of a fruit-sized mesh (about 2,000 triangles, UV seam, normals, UVs) into two closed
// halves, as a ratio to one copy of the mesh's vertex and index data in the same process; and the
// collider hull of a half: its build time in microseconds and its corner count.
#include "engine/render/ConvexHull.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshSlicer.hpp"

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// An apple-like body of revolution, slightly lumpy so that no two rings are alike:
// 32 segments x 33 rings with single pole vertices gives 32 * 2 * 31 = 1,984 triangles.
std::shared_ptr<engine::Mesh> MakeFruit() {
  constexpr int SEGMENTS = 32, RINGS = 33;
  auto m = std::make_shared<engine::Mesh>();
  m->name = "fruit";
  m->subMeshes.resize(1);
  auto add = [&](const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m->positions.push_back(p);
    m->normals.push_back(n);
    m->uvs.push_back(uv);
    return static_cast<std::uint32_t>(m->positions.size() - 1);
  };
  auto radius = [](float theta, float phi) {
    return 0.5f * (1.0f + 0.06f * std::cos(3.0f * phi) * std::sin(theta)) * (1.0f - 0.15f * std::cos(theta) * std::cos(theta));
  };
  const std::uint32_t top = add({0, 0.42f, 0}, {0, 1, 0}, {0.5f, 0}), bottom = add({0, -0.42f, 0}, {0, -1, 0}, {0.5f, 1});
  const auto first = static_cast<std::uint32_t>(m->positions.size());
  for (int y = 1; y < RINGS; ++y) {
    const float theta = glm::pi<float>() * static_cast<float>(y) / RINGS;
    for (int x = 0; x <= SEGMENTS; ++x) {
      const float phi = glm::two_pi<float>() * static_cast<float>(x) / SEGMENTS;
      const glm::vec3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
      add(dir * radius(theta, phi), dir, {static_cast<float>(x) / SEGMENTS, static_cast<float>(y) / RINGS});
    }
  }
  auto& idx = m->subMeshes[0];
  const std::uint32_t row = SEGMENTS + 1, bands = RINGS - 2;
  for (std::uint32_t x = 0; x < SEGMENTS; ++x) {
    idx.insert(idx.end(), {top, first + x, first + x + 1});
    idx.insert(idx.end(), {bottom, first + bands * row + x + 1, first + bands * row + x});
    for (std::uint32_t y = 0; y < bands; ++y) {
      const std::uint32_t a = first + y * row + x, b = a + 1, c = a + row, d = c + 1;
      idx.insert(idx.end(), {a, c, d, a, d, b});
    }
  }
  m->RecalculateNormals();
  m->MarkChanged();
  return m;
}

// The game's cut: a vertical plane a little off the fruit's centre.
const engine::SlicePlane PLANE{{0.07f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

struct Copied {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
};

template <class F>
double SecondsPerCall(F&& f, int calls) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
}

double CopySeconds(const engine::Mesh& m) {
  return SecondsPerCall(
      [&] {
        Copied c{m.positions, m.normals, m.uvs, m.subMeshes[0]};
        benchmark::DoNotOptimize(c.positions.data());
        benchmark::DoNotOptimize(c.indices.data());
        benchmark::ClobberMemory();
      },
      2000);
}

void BM_SliceFruit(benchmark::State& state) {
  const auto fruit = MakeFruit();
  double triangles = 0.0;
  for (auto _ : state) {
    auto halves = engine::MeshSlicer::SliceMesh(*fruit, PLANE);
    if (!halves) {
      state.SkipWithError("the cut failed");
      return;
    }
    triangles = static_cast<double>(halves->upper->indexCount() + halves->lower->indexCount()) / 3.0;
    benchmark::DoNotOptimize(halves->upper.get());
  }
  // Both sides of the ratio measured here, in the same process and state of the caches.
  const double copy = CopySeconds(*fruit);
  const double cut = SecondsPerCall([&] { benchmark::DoNotOptimize(engine::MeshSlicer::SliceMesh(*fruit, PLANE)); }, 500);
  state.counters["source_triangles"] = static_cast<double>(fruit->indexCount()) / 3.0;
  state.counters["halves_triangles"] = triangles;
  state.counters["copy_us"] = copy * 1e6;
  state.counters["cut_us"] = cut * 1e6;
  state.counters["cut_over_copy"] = cut / copy;  // target: at most 40
}
BENCHMARK(BM_SliceFruit)->Unit(benchmark::kMicrosecond);

void BM_CopyFruitData(benchmark::State& state) {
  const auto fruit = MakeFruit();
  for (auto _ : state) {
    Copied c{fruit->positions, fruit->normals, fruit->uvs, fruit->subMeshes[0]};
    benchmark::DoNotOptimize(c.positions.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFruitData)->Unit(benchmark::kMicrosecond);

void BM_HalfHull(benchmark::State& state) {
  const auto fruit = MakeFruit();
  const auto halves = engine::MeshSlicer::SliceMesh(*fruit, PLANE);
  if (!halves) {
    state.SkipWithError("the cut failed");
    return;
  }
  const std::vector<glm::vec3>& points = halves->upper->positions;
  std::size_t corners = 0;
  float inflation = 1.0f;
  for (auto _ : state) {
    const engine::ConvexHull hull = engine::ConvexHull::Build(points);
    corners = hull.points().size();
    inflation = hull.inflation();
    benchmark::DoNotOptimize(hull.points().data());
  }
  const double hullSeconds = SecondsPerCall([&] { benchmark::DoNotOptimize(engine::ConvexHull::Build(points)); }, 500);
  const double copy = CopySeconds(*fruit);
  state.counters["half_vertices"] = static_cast<double>(points.size());
  state.counters["hull_points"] = static_cast<double>(corners);
  state.counters["hull_inflation"] = inflation;
  state.counters["hull_us"] = hullSeconds * 1e6;
  state.counters["hull_over_copy"] = hullSeconds / copy;
}
BENCHMARK(BM_HalfHull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

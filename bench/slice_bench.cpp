// One cut of a fruit-sized mesh (about 2,000 triangles, UV seam, normals, UVs) into two closed
// halves, as a ratio to one plain copy of the mesh's vertex and index data into storage of the right
// size, measured in the same process; and the collider hull of a half against the same copy.
#include "bench/BenchReport.hpp"
#include "engine/geometry/ConvexHull.hpp"
#include "engine/geometry/MeshSlicer.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/ObjectSlicer.hpp"
#include "tests/engine/geometry/TestShapes.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <time.h>

namespace {

// The tests' fruit (about 2,000 triangles, smooth normals) as the mesh a fruit object carries.
std::shared_ptr<engine::Mesh> MakeFruit() {
  const auto arrays = brevo::test::Fruit();
  auto m = std::make_shared<engine::Mesh>();
  m->name = "fruit";
  m->positions = arrays->positions;
  m->normals = arrays->normals;
  m->uvs = arrays->uvs;
  m->subMeshes = arrays->subMeshes;
  m->MarkChanged();
  return m;
}

// The game's cut: a vertical plane a little off the fruit's centre.
const engine::SlicePlane PLANE{{0.07f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

// Storage of the source's size, allocated once: the copy is the data's movement alone.
struct Copied {
  explicit Copied(const engine::Mesh& m)
      : positions(m.positions.size()), normals(m.normals.size()), uvs(m.uvs.size()), indices(m.subMeshes[0].size()) {}
  void From(const engine::Mesh& m) {
    std::copy(m.positions.begin(), m.positions.end(), positions.begin());
    std::copy(m.normals.begin(), m.normals.end(), normals.begin());
    std::copy(m.uvs.begin(), m.uvs.end(), uvs.begin());
    std::copy(m.subMeshes[0].begin(), m.subMeshes[0].end(), indices.begin());
  }
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
};

// The thread's own CPU time: on a shared machine the wall clock also counts other programs' turns.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
double SecondsPerCall(F&& f, int calls) {
  const double t0 = ThreadSeconds();
  for (int i = 0; i < calls; ++i) f();
  return (ThreadSeconds() - t0) / calls;
}

double CopySeconds(const engine::Mesh& m) {
  Copied c(m);
  return SecondsPerCall(
      [&] {
        c.From(m);
        benchmark::DoNotOptimize(c.positions.data());
        benchmark::DoNotOptimize(c.indices.data());
        benchmark::ClobberMemory();
      },
      2000);
}

// The better of a few rounds: a shared machine only ever adds time.
template <class F>
double BestSecondsPerCall(F&& f, int calls) {
  double best = SecondsPerCall(f, calls);
  for (int round = 1; round < 5; ++round) best = std::min(best, SecondsPerCall(f, calls));
  return best;
}

double BestCopySeconds(const engine::Mesh& m) {
  double best = CopySeconds(m);
  for (int round = 1; round < 5; ++round) best = std::min(best, CopySeconds(m));
  return best;
}

void BM_SliceFruit(benchmark::State& state) {
  const auto fruit = MakeFruit();
  double triangles = 0.0;
  for (auto _ : state) {
    auto halves = engine::ObjectSlicer::SliceMesh(*fruit, PLANE);
    if (!halves) {
      state.SkipWithError("the cut failed");
      return;
    }
    triangles = static_cast<double>(halves->upper->indexCount() + halves->lower->indexCount()) / 3.0;
    benchmark::DoNotOptimize(halves->upper.get());
  }
  // Both sides of the ratio measured here, in the same process and state of the caches.
  const double copy = BestCopySeconds(*fruit);
  const double cut = BestSecondsPerCall([&] { benchmark::DoNotOptimize(engine::ObjectSlicer::SliceMesh(*fruit, PLANE)); }, 500);
  // The cut alone, before the halves become meshes.
  const engine::MeshView view{fruit->positions, fruit->normals, fruit->uvs, fruit->colors, fruit->subMeshes};
  const double arrays = BestSecondsPerCall([&] { benchmark::DoNotOptimize(engine::MeshSlicer::Cut(view, PLANE)); }, 500);
  state.counters["source_triangles"] = static_cast<double>(fruit->indexCount()) / 3.0;
  state.counters["halves_triangles"] = triangles;
  state.counters["cut_us"] = cut * 1e6;
  state.counters["arrays_cut_us"] = arrays * 1e6;
  bench_report::Report(state, {"one cut of the ~2,000-triangle fruit into two closed halves / one copy of its arrays",
                               cut / copy, copy * 1e6, "us", bench_report::Goal::AtMost, 15.0});
}
BENCHMARK(BM_SliceFruit)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_CopyFruitData(benchmark::State& state) {
  const auto fruit = MakeFruit();
  Copied c(*fruit);
  for (auto _ : state) {
    c.From(*fruit);
    benchmark::DoNotOptimize(c.positions.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFruitData)->Unit(benchmark::kMicrosecond);

void BM_HalfHull(benchmark::State& state) {
  constexpr double TARGET_US = 12.0;
  const auto fruit = MakeFruit();
  const auto halves = engine::ObjectSlicer::SliceMesh(*fruit, PLANE);
  if (!halves) {
    state.SkipWithError("the cut failed");
    return;
  }
  // The game builds a half's hull without the cap's copies of outline points, as measured here.
  const std::span<const glm::vec3> points = halves->upper->distinctPositions();
  std::size_t corners = 0;
  float inflation = 1.0f;
  for (auto _ : state) {
    const engine::ConvexHull hull = engine::ConvexHull::Build(points);
    corners = hull.points().size();
    inflation = hull.inflation();
    benchmark::DoNotOptimize(hull.points().data());
  }
  const double hull = BestSecondsPerCall([&] { benchmark::DoNotOptimize(engine::ConvexHull::Build(points)); }, 500);
  const std::vector<glm::vec3>& all = halves->upper->positions;
  const double allHull = BestSecondsPerCall([&] { benchmark::DoNotOptimize(engine::ConvexHull::Build(all)); }, 500);
  const double copy = BestCopySeconds(*fruit);
  state.counters["cap_copies"] = static_cast<double>(all.size() - points.size());
  state.counters["hull_with_cap_copies_us"] = allHull * 1e6;
  state.counters["half_vertices"] = static_cast<double>(all.size());
  state.counters["hull_points"] = static_cast<double>(corners);
  state.counters["hull_inflation"] = inflation;
  state.counters["hull_us"] = hull * 1e6;
  // The target is an absolute time; as a ratio it is that time over the copy measured here.
  char what[96];
  std::snprintf(what, sizeof what, "collider hull of one half (%.1f us; target %.0f us) / one copy of the fruit",
                hull * 1e6, TARGET_US);
  bench_report::Report(state, {what, hull / copy, copy * 1e6, "us", bench_report::Goal::AtMost, TARGET_US * 1e-6 / copy});
}
BENCHMARK(BM_HalfHull)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();

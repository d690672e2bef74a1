// Per-frame cost of the engine with 10,000 idle components (each with an empty Update), as a ratio
// to a plain loop making the same 10,000 virtual calls. Both are timed in the same process.
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int COUNT = 10000;

class Idle : public engine::Component {
 public:
  void Update() override { benchmark::ClobberMemory(); }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
// Two kinds, so the compiler cannot turn the calls into direct ones: the baseline is real dispatch.
struct PlainA : PlainBase {
  void Update() override { benchmark::ClobberMemory(); }
};
struct PlainB : PlainBase {
  int pad = 0;
  void Update() override { benchmark::ClobberMemory(); }
};

double PlainLoopSeconds(int frames) {
  std::vector<std::unique_ptr<PlainBase>> items;
  items.reserve(COUNT);
  for (int i = 0; i < COUNT; ++i) {
    if (i % 2) {
      items.push_back(std::make_unique<PlainA>());
    } else {
      items.push_back(std::make_unique<PlainB>());
    }
  }
  std::vector<PlainBase*> raw;
  for (auto& p : items) raw.push_back(p.get());
  benchmark::DoNotOptimize(raw.data());
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    for (PlainBase* p : raw) p->Update();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_EngineFrame10kIdle(benchmark::State& state) {
  engine::Engine engine;
  // Spread over 100 objects of 100 components, as a scene would hold them.
  for (int o = 0; o < COUNT / 100; ++o) {
    engine::GameObject* go = engine::GameObject::Create("Holder");
    for (int i = 0; i < 100; ++i) go->AddComponent<Idle>();
  }
  engine.Tick(1.0f / 60);  // Start and the first calls of the unused hooks
  int frames = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine.Tick(1.0f / 60);
    ++frames;
  }
  const double engineSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double plainSeconds = PlainLoopSeconds(frames);
  state.counters["ratio_to_plain_virtual_loop"] = engineSeconds / plainSeconds;
  state.counters["target_max"] = 3.0;
}
BENCHMARK(BM_EngineFrame10kIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

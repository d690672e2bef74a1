#include "game/services/EffectMan.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brevo {
namespace {

constexpr float DT = 1.0f / 60.0f;
const char* const COIN = "Tests/Coin";
const char* const GEM = "Tests/Gem";

// Shortest distance from p to the segment a-b.
float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::distance(p, a + ab * t);
}

// Frames a first coin needs to arrive when every frame adds (0.1 + 0.9 t) / flyTime * dt to its
// progress t: after n frames t = ((1 + 0.9 dt / flyTime)^n - 1) / 9.
int FramesToArrive(float flyTime, float dt) {
  return static_cast<int>(std::ceil(std::log(10.0) / std::log(1.0 + 0.9 * dt / flyTime)));
}

class EffectManTest : public test::EngineTest {
 protected:
  struct Call {
    int code;
    std::int64_t frame;
  };

  void SetUp() override {
    test::EngineTest::SetUp();
    engine::Device::SetScreenSize(720, 1280);
    engine::RegisterUiComponents();
    savedRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(dir_.path().string());
    std::filesystem::create_directories(dir_.path() / "Tests");
    WriteCoin("Coin");
    WriteCoin("Gem");
    canvas = engine::GameObject::Create(EffectMan::CANVAS_OBJECT)->AddComponent<engine::Canvas>()->gameObject();
    canvasLife = canvas;
    effects = EffectMan::Instance();
    calls.clear();
    seen.clear();
    paths.clear();
    // Bursts start from a click handler, inside a frame that already has its frame time.
    Frames(1, DT);
    baseRoutines = engine().routineCount();
  }
  void TearDown() override {
    engine::Resources::SetRoot(savedRoot_);
    test::EngineTest::TearDown();
  }

  void WriteCoin(const std::string& name) {
    std::ofstream(dir_.file("Tests/" + name + ".json")) << R"({ "name": ")" << name << R"(", "components": [
      { "type": "RectTransform", "sizeDelta": [64, 64] },
      { "type": "Image", "raycastTarget": false } ] })";
  }

  std::function<void(std::int32_t)> Recorder() {
    return [this](std::int32_t code) { calls.push_back({code, engine::Time::frameCount()}); };
  }
  std::vector<int> Codes() const {
    std::vector<int> out;
    for (const Call& c : calls) out.push_back(c.code);
    return out;
  }
  bool Finished() const {
    return std::any_of(calls.begin(), calls.end(), [](const Call& c) { return c.code == 1; });
  }

  static bool IsCoin(const engine::GameObject* go) { return go->name() == "Coin" || go->name() == "Gem"; }

  // Records every coin now under the canvas and where it is.
  void Track() {
    if (!canvasLife.IsAlive()) return;
    for (const auto& child : canvas->children()) {
      engine::GameObject* go = child.get();
      if (!IsCoin(go) || go->isBeingDestroyed()) continue;
      seen.emplace(go->instanceId(), go);
      paths[go->instanceId()].push_back(go->transform()->position());
    }
  }

  // A burst of coins from source to target that reports to `calls`.
  void Play(std::int32_t count = 10) {
    effects->Play(0, COIN, source, target, count, Recorder());
    Track();
  }
  // Frames until the burst has called back with 1 (at most 400).
  void RunToEnd() {
    for (int n = 0; n < 400 && !Finished(); ++n) {
      Frames(1, DT);
      Track();
    }
  }
  std::size_t LiveCoinsUnderCanvas() const {
    return static_cast<std::size_t>(std::count_if(canvas->children().begin(), canvas->children().end(),
                                                  [](const auto& c) { return IsCoin(c.get()); }));
  }
  std::size_t LiveTrackedCoins() const {
    return static_cast<std::size_t>(
        std::count_if(seen.begin(), seen.end(), [](const auto& s) { return s.second.IsAlive(); }));
  }

  test::TempDir dir_;
  std::string savedRoot_;
  engine::GameObject* canvas = nullptr;
  engine::Handle<engine::GameObject> canvasLife;
  EffectMan* effects = nullptr;
  std::size_t baseRoutines = 0;
  // 600 x 800 apart: 1000 units.
  glm::vec3 source{100.0f, 200.0f, 0.0f};
  glm::vec3 target{700.0f, 1000.0f, 0.0f};
  std::vector<Call> calls;
  std::map<std::uint64_t, engine::Handle<engine::GameObject>> seen;
  std::map<std::uint64_t, std::vector<glm::vec3>> paths;
};

// --- what a burst works out to -------------------------------------------------------------------

struct PlanCase {
  const char* name;
  float moveSpeed;
  glm::vec3 target;  // from the origin
  std::int32_t count;
  float flyTime;
  float radius;
  float rate;
};

TEST_F(EffectManTest, PlanFollowsDistanceSpeedAndCount) {
  const PlanCase cases[] = {
      {"1000 apart, default speed", 2500.0f, {600.0f, 800.0f, 0.0f}, 10, 0.4f, 400.0f, 0.03f},
      {"1000 apart, tablet speed", 3000.0f, {0.0f, 600.0f, 800.0f}, 10, 1.0f / 3.0f, 400.0f, 0.03f},
      {"500 apart, five coins", 2500.0f, {-300.0f, 0.0f, -400.0f}, 5, 0.2f, 200.0f, 0.06f},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    effects->moveSpeed = c.moveSpeed;
    const EffectMan::BurstPlan plan = effects->Plan(glm::vec3(0.0f), c.target, c.count);
    EXPECT_NEAR(plan.flyTime, c.flyTime, 1e-5f);
    EXPECT_NEAR(plan.radius, c.radius, 1e-3f);
    EXPECT_NEAR(plan.rate, c.rate, 1e-6f);
  }
}

TEST_F(EffectManTest, SettingsStartAtTheirDefaults) {
  EXPECT_EQ(effects->EFFECT_ZORDER, 2000);
  EXPECT_FLOAT_EQ(effects->generateTime, 0.3f);
  EXPECT_FLOAT_EQ(effects->explosionRadius, 40.0f);
  EXPECT_FLOAT_EQ(effects->moveSpeed, 2500.0f);
  EXPECT_TRUE(effects->coinTemplates.empty());
  EXPECT_TRUE(effects->objectPool.empty());
}

// --- release ---------------------------------------------------------------------------------------

struct ReleaseCase {
  std::int32_t count;
  float fps;
};

TEST_F(EffectManTest, CoinsLeaveSteadilyOverTheReleaseTime) {
  const ReleaseCase cases[] = {{10, 60.0f}, {4, 60.0f}, {10, 30.0f}, {25, 60.0f}, {10, 20.0f}};
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " coins at " << c.fps << " fps");
    seen.clear();
    const float dt = 1.0f / c.fps;
    Frames(1, dt);  // the frame time the burst starts with
    const float rate = effects->generateTime / static_cast<float>(c.count);
    effects->Play(0, COIN, source, target, c.count, {});
    Track();
    // Frames shorter than the interval release on schedule; longer ones, with several coins due in
    // one frame, let only part of them out and fall up to one coin behind.
    const float behind = dt < rate ? 0.0f : 1.0f;
    std::size_t last = 0;  // the Play call is the first release step
    int idleRun = 0;
    int allOut = 0;
    bool fellBehind = false;
    for (int step = 1; step <= 40; ++step) {
      const float due = static_cast<float>(step) * dt / rate;  // coins owed after `step` frames
      const float cap = static_cast<float>(c.count);
      fellBehind = fellBehind || static_cast<float>(seen.size()) < std::min(cap, due) - 1e-3f;
      EXPECT_GE(static_cast<float>(seen.size()), std::min(cap, due) - behind - 1e-3f) << "step " << step;
      EXPECT_LE(static_cast<float>(seen.size()), std::min(cap, due + 1.0f)) << "step " << step;
      const std::size_t added = seen.size() - last;
      EXPECT_LE(static_cast<float>(added), std::floor(dt / rate) + 1.0f) << "step " << step;
      idleRun = added == 0 && seen.size() < static_cast<std::size_t>(c.count) ? idleRun + 1 : 0;
      // No more frames pass empty in a row than fit in one release interval.
      EXPECT_LT(static_cast<float>(idleRun), rate / dt) << "step " << step;
      if (allOut == 0 && seen.size() == static_cast<std::size_t>(c.count)) allOut = step;
      last = seen.size();
      Frames(1, dt);
      Track();
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(fellBehind, behind > 0.0f);
    EXPECT_GT(allOut, 0);
    EXPECT_LE(static_cast<float>(allOut), std::ceil(effects->generateTime / dt) + behind);
    // Let this burst end before the next case.
    RunFor(3.0f, dt);
    EXPECT_EQ(LiveCoinsUnderCanvas(), 0u);
  }
}

// --- flight ----------------------------------------------------------------------------------------

TEST_F(EffectManTest, FlightPaceFollowsTheFlyTime) {
  const struct {
    float moveSpeed;
    float flyTime;
  } cases[] = {{2500.0f, 0.4f}, {3000.0f, 1.0f / 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.moveSpeed);
    calls.clear();
    seen.clear();
    effects->moveSpeed = c.moveSpeed;
    const std::int64_t start = engine::Time::frameCount();
    Play();
    std::int64_t lastRelease = start;
    while (!Finished() && engine::Time::frameCount() - start < 400) {
      const std::size_t before = seen.size();
      Frames(1, DT);
      Track();
      if (seen.size() > before) lastRelease = engine::Time::frameCount();
    }
    ASSERT_EQ(Codes(), (std::vector<int>{0, 1}));
    // The Play call itself is the first frame of the flight.
    const int n = FramesToArrive(c.flyTime, DT);
    EXPECT_NEAR(static_cast<double>(calls[0].frame - start), n - 1, 1.0);
    EXPECT_NEAR(static_cast<double>(calls[1].frame - lastRelease), n - 1, 1.0);
  }
}

TEST_F(EffectManTest, CoinsSpreadWithinTheRadiusAndEndAtTheTarget) {
  Play();
  RunToEnd();
  ASSERT_EQ(Codes(), (std::vector<int>{0, 1}));
  ASSERT_EQ(paths.size(), 10u);
  const float radius = 400.0f;
  float widest = 0.0f;
  for (const auto& [id, path] : paths) {
    ASSERT_FALSE(path.empty());
    // Released and placed on the source before it moves.
    EXPECT_LT(glm::distance(path.front(), source), 1e-3f);
    for (const glm::vec3& p : path) widest = std::max(widest, DistanceToSegment(p, source, target));
    // Its last frame leaves it a few hundredths of the way short of the target.
    EXPECT_LT(glm::distance(path.back(), target), 100.0f);
  }
  // The spread peaks at four fifths of a control point's reach, a fifth of the way along.
  EXPECT_LE(widest, 0.8f * radius + 0.01f);
  EXPECT_GT(widest, 0.3f * radius);
}

// --- the interface root -----------------------------------------------------------------------------

TEST_F(EffectManTest, CoinsGoUnderCanvasAtTheEffectSiblingPosition) {
  const struct {
    int siblings;
    int index;  // where each new coin lands: EFFECT_ZORDER, or last when there are fewer
  } cases[] = {{3, -1}, {2000, 2000}, {2100, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.siblings << " siblings");
    while (!canvas->children().empty()) engine::DestroyImmediate(canvas->children().back().get());
    for (int i = 0; i < c.siblings; ++i) engine::GameObject::Create("Sibling", canvas->transform());
    seen.clear();
    effects->Play(0, COIN, source, target, 10, {});
    for (int step = 0; step < 20; ++step) {
      const std::size_t before = seen.size();
      Track();
      if (seen.size() > before) {
        // The newest coin is where the sibling position puts it.
        engine::GameObject* newest = nullptr;
        for (const auto& [id, h] : seen) {
          if (paths[id].size() == 1) newest = h.Get();
        }
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->parentObject(), canvas);
        const int expected = c.index < 0 ? static_cast<int>(canvas->children().size()) - 1 : c.index;
        EXPECT_EQ(newest->transform()->GetSiblingIndex(), expected) << "step " << step;
        EXPECT_EQ(newest->transform()->localScale(), glm::vec3(1.0f));
      }
      Frames(1, DT);
    }
    EXPECT_EQ(seen.size(), 10u);
    RunFor(3.0f, DT);
    EXPECT_EQ(LiveCoinsUnderCanvas(), 0u);
    EXPECT_EQ(canvas->children().size(), static_cast<std::size_t>(c.siblings));
    paths.clear();
  }
}

// --- callbacks and clean-up --------------------------------------------------------------------------

TEST_F(EffectManTest, FirstArrivalCallsZeroOnceAndTheEndCallsOne) {
  std::vector<Call> other;
  Play();
  // A second burst at the same time has lists and callbacks of its own.
  effects->Play(0, GEM, target, source, 6, [&other](std::int32_t code) {
    other.push_back({code, engine::Time::frameCount()});
  });
  std::size_t coinsAtFirstArrival = 0;
  for (int n = 0; n < 400 && !(Finished() && other.size() == 2); ++n) {
    const bool hadZero = !calls.empty();
    Frames(1, DT);
    Track();
    if (!hadZero && !calls.empty()) coinsAtFirstArrival = LiveTrackedCoins();
  }
  ASSERT_EQ(Codes(), (std::vector<int>{0, 1}));
  EXPECT_LT(calls[0].frame, calls[1].frame);
  // The first arrival comes while the rest are still on the way.
  EXPECT_GT(coinsAtFirstArrival, 1u);
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[0].code, 0);
  EXPECT_EQ(other[1].code, 1);
  EXPECT_EQ(seen.size(), 16u);

  // Coins are destroyed by the end of the frame in which they arrive.
  EXPECT_EQ(LiveTrackedCoins(), 0u);
  EXPECT_EQ(LiveCoinsUnderCanvas(), 0u);
  EXPECT_EQ(engine().routineCount(), baseRoutines);
}

TEST_F(EffectManTest, EachPlayAddsItsTemplateAndTheTypeChoosesOne) {
  const struct {
    std::int32_t type;
    const char* templ;
    const char* made;
  } plays[] = {{0, COIN, "Coin"}, {1, GEM, "Gem"}, {0, GEM, "Coin"}, {3, COIN, "Coin"}};
  for (const auto& p : plays) {
    SCOPED_TRACE(testing::Message() << "type " << p.type << " with " << p.templ);
    seen.clear();
    effects->Play(p.type, p.templ, source, target, 1, {});
    Track();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.begin()->second->name(), p.made);
    RunFor(3.0f, DT);
  }
  EXPECT_EQ(effects->coinTemplates, (std::vector<std::string>{COIN, GEM, GEM, COIN}));
}

TEST_F(EffectManTest, WithoutOnFinishTheEndIsLogged) {
  engine::Log::StartCapture();
  effects->Play(0, COIN, source, target, 3, {});
  RunFor(2.0f, DT);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("info: onFinish onFinish onFinish == null"), std::string::npos) << log;
  EXPECT_EQ(log.find("onFinish onFinish onFinish == null"), log.rfind("onFinish onFinish onFinish == null"));
  EXPECT_EQ(engine().routineCount(), baseRoutines);
}

// --- failures and odd bursts ---------------------------------------------------------------------------

TEST_F(EffectManTest, BadInputIsLoggedAndTheBurstStillCallsBack) {
  const struct {
    const char* name;
    bool removeCanvas;
    std::int32_t type;
    const char* templ;
    std::int32_t count;
    bool samePoint;
    const char* logged;
    std::vector<int> codes;
  } cases[] = {
      {"no Canvas", true, 0, COIN, 4, false, "no scene object \"Canvas\"", {0, 1}},
      {"type without a template", false, 7, COIN, 4, false, "no coin template of type 7", {0, 1}},
      {"missing template", false, 0, "Tests/NoSuchCoin", 4, false, "Tests/NoSuchCoin", {0, 1}},
      {"no coins", false, 0, COIN, 0, false, "EffectMan Play without coins", {1}},
      {"source on the target", false, 0, COIN, 4, true, nullptr, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh engine and template list.
    TearDown();
    SetUp();
    if (c.removeCanvas) {
      engine::DestroyImmediate(canvas);
      canvas = nullptr;
    }
    engine::Log::StartCapture();
    effects->Play(c.type, c.templ, source, c.samePoint ? source : target, c.count, Recorder());
    int frames = 0;
    while (!Finished() && frames < 400) {
      Frames(1, DT);
      ++frames;
    }
    Frames(1, DT);
    const std::string log = engine::Log::StopCapture();
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_LT(frames, 200);
    if (c.samePoint) {
      EXPECT_LE(frames, static_cast<int>(std::ceil(effects->generateTime / DT)) + 1);
    }
    // Nothing is left behind, wherever the coins were made.
    for (engine::GameObject* root : engine().scenes().activeScene().GetRootGameObjects()) {
      EXPECT_FALSE(IsCoin(root)) << root->name();
    }
    if (canvas) {
      EXPECT_EQ(LiveCoinsUnderCanvas(), 0u);
    }
    EXPECT_EQ(engine().routineCount(), baseRoutines);
  }
}

TEST_F(EffectManTest, ASceneChangeMidBurstDropsItWithoutCallingBack) {
  const struct {
    const char* name;
    int framesBefore;
    std::vector<int> codes;
  } cases[] = {
      {"while coins still leave", 5, {}},
      {"with every coin in flight", 40, {}},
      {"after the first arrival", 70, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    engine::Handle<engine::GameObject> nextCanvas;
    engine().scenes().RegisterScene("Next", [&nextCanvas](engine::Scene&) {
      nextCanvas = engine::GameObject::Create(EffectMan::CANVAS_OBJECT);
      nextCanvas->AddComponent<engine::Canvas>();
    });
    Play();
    for (int i = 0; i < c.framesBefore; ++i) {
      Frames(1, DT);
      Track();
    }
    ASSERT_FALSE(seen.empty());
    engine::Log::StartCapture();
    ASSERT_TRUE(engine().scenes().LoadScene("Next"));
    RunFor(3.0f, DT);
    const std::string log = engine::Log::StopCapture();
    EXPECT_FALSE(canvasLife.IsAlive());
    ASSERT_TRUE(nextCanvas.IsAlive());
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_NE(log.find("EffectMan burst dropped"), std::string::npos) << log;
    EXPECT_EQ(LiveTrackedCoins(), 0u);
    EXPECT_TRUE(nextCanvas->children().empty());
    EXPECT_EQ(engine().routineCount(), baseRoutines);
    // The manager goes on with bursts in the new scene.
    canvas = nextCanvas.Get();
    canvasLife = canvas;
    calls.clear();
    Play(2);
    RunToEnd();
    EXPECT_EQ(Codes(), (std::vector<int>{0, 1}));
  }
}

}  // namespace
}  // namespace brevo

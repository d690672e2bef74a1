#include "game/services/EffectMan.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

namespace brevo {
namespace {

// A uniformly random point inside the unit sphere, from the engine's one random source.
glm::vec3 InsideUnitSphere() {
  auto& rng = engine::Engine::Get().random();
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  for (;;) {
    const glm::vec3 p(axis(rng), axis(rng), axis(rng));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

std::size_t SceneLoads() { return engine::Engine::Get().scenes().history().size(); }

}  // namespace

engine::Transform* Coin::mTransform() const {
  engine::GameObject* obj = object.Get();
  return obj ? obj->transform() : nullptr;
}

EffectMan::BurstPlan EffectMan::Plan(const glm::vec3& source, const glm::vec3& target, std::int32_t count) const {
  BurstPlan plan;
  plan.distance = glm::distance(target, source);
  plan.rate = generateTime / static_cast<float>(count);
  plan.radius = plan.distance * explosionRadius / 100.0f;
  const float speed = moveSpeed > 0.0f ? moveSpeed : DEFAULT_MOVE_SPEED;
  plan.flyTime = plan.distance / speed;
  return plan;
}

void EffectMan::Play(std::int32_t type, const std::string& coinTemplate, const glm::vec3& source,
                     const glm::vec3& target, std::int32_t count, std::function<void(std::int32_t)> onFinish) {
  coinTemplates.push_back(coinTemplate);
  if (!(moveSpeed > 0.0f)) {
    engine::Log::Error("EffectMan moveSpeed must be positive, not {}; coins fly at {}", moveSpeed,
                       DEFAULT_MOVE_SPEED);
  }
  if (count <= 0) engine::Log::Warn("EffectMan Play without coins, count {}", count);
  Burst burst;
  burst.type = type;
  burst.count = count;
  burst.onFinish = std::move(onFinish);
  burst.plan = Plan(source, target, count);
  burst.source = source;
  burst.target = target;
  burst.sceneLoads = SceneLoads();
  StartCoroutine(PlayEffect(std::move(burst)));
}

engine::Routine EffectMan::PlayEffect(Burst burst) {
  const std::int32_t count = burst.count;
  const float rate = burst.plan.rate;
  const float radius = burst.plan.radius;
  // Source and target in one place: every coin arrives on its first frame.
  const bool instant = !(burst.plan.flyTime > 0.0f);
  const float flightSpeed = instant ? 0.0f : 1.0f / burst.plan.flyTime;

  std::vector<glm::vec3> controlPoints;
  std::vector<Coin> coins;
  float releaseClock = 0.0f;
  float released = 0.0f;
  bool arrived = false;

  for (;;) {
    if (SceneLoads() != burst.sceneLoads) {
      engine::Log::Warn("EffectMan burst dropped: the scene changed with {} coin(s) in flight", coins.size());
      for (Coin& coin : coins) ReleaseACoin(coin);
      co_return;
    }
    const float dt = engine::Time::deltaTime();

    if (released < static_cast<float>(count)) {
      releaseClock += dt;
      // The ceiling is taken again with the reduced clock at every step. Without a release time
      // (generateTime 0) every coin leaves at once.
      for (int i = 0; released < static_cast<float>(count); ++i) {
        const float due = rate > 0.0f ? std::ceil(releaseClock / rate) : std::numeric_limits<float>::infinity();
        if (!(static_cast<float>(i) < due)) break;
        coins.push_back(GetACoin(burst.type, burst.source));
        controlPoints.push_back(InsideUnitSphere() * radius);
        releaseClock -= rate;
        released += 1.0f;
      }
    }

    for (std::size_t k = coins.size(); k-- > 0;) {
      Coin& coin = coins[k];
      const float t = coin.mMoveTime;
      const float a = std::clamp(5.0f * t, 0.0f, 1.0f);
      const float b = std::clamp(t, 0.0f, 1.0f);
      if (engine::Transform* tr = coin.mTransform()) {
        tr->SetPosition(glm::mix(burst.source + controlPoints[k] * a, burst.target, b));
        tr->Rotate(coin.rotateSpeed * dt);
      }
      coin.mMoveTime = instant ? 1.0f : coin.mMoveTime + (0.1f + 0.9f * t) * flightSpeed * dt;
      if (coin.mMoveTime >= 1.0f) {
        if (!arrived) {
          arrived = true;
          if (burst.onFinish) burst.onFinish(0);
        }
        ReleaseACoin(coin);
        coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(k));
        controlPoints.erase(controlPoints.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }

    if (released < static_cast<float>(count) || !coins.empty()) {
      co_await engine::NextFrame();
      continue;
    }
    break;
  }
  if (burst.onFinish) {
    burst.onFinish(1);
  } else {
    engine::Log::Info("onFinish onFinish onFinish == null");
  }
}

Coin EffectMan::GetACoin(std::int32_t type, const glm::vec3& sourceIn) {
  Coin coin;
  bool pooled = false;
  if (auto it = objectPool.find(type); it != objectPool.end()) {
    std::vector<Coin>& idle = it->second;
    while (!idle.empty() && !pooled) {
      coin = idle.front();
      idle.erase(idle.begin());
      pooled = coin.object.IsAlive();
    }
  }
  if (pooled) {
    coin.mMoveTime = 0.0f;
    coin.object->SetActive(true);
  } else {
    coin = InstantCoin(type, sourceIn);
  }
  if (engine::GameObject* obj = coin.object.Get()) {
    AttachScene(obj);
    obj->transform()->SetPosition(sourceIn);
    obj->transform()->SetLocalScale(glm::vec3(1.0f));
  }
  return coin;
}

Coin EffectMan::InstantCoin(std::int32_t type, const glm::vec3& sourceIn) {
  Coin coin;
  coin.type = type;
  if (type < 0 || static_cast<std::size_t>(type) >= coinTemplates.size()) {
    engine::Log::Error("EffectMan InstantCoin: no coin template of type {} ({} known)", type, coinTemplates.size());
    return coin;
  }
  const std::string& path = coinTemplates[static_cast<std::size_t>(type)];
  engine::GameObject* obj = engine::Resources::Instantiate(path);
  if (!obj) {
    engine::Log::Error("EffectMan InstantCoin: coin template {} of type {} made nothing", path, type);
    return coin;
  }
  obj->transform()->SetPosition(sourceIn);
  obj->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  obj->SetActive(true);
  coin.object = obj;
  return coin;
}

void EffectMan::AttachScene(engine::GameObject* obj) {
  if (!obj) return;
  engine::GameObject* canvas = engine::GameObject::Find(CANVAS_OBJECT);
  if (!canvas) {
    engine::Log::Error("EffectMan AttachScene: no scene object \"{}\" to put {} under", CANVAS_OBJECT, obj->name());
    return;
  }
  obj->transform()->SetParent(canvas->transform());
  obj->transform()->SetSiblingIndex(EFFECT_ZORDER);
}

void EffectMan::ReleaseACoin(Coin& coin) {
  if (engine::GameObject* obj = coin.object.Get()) engine::Destroy(obj);
  coin.object.Reset();
}

}  // namespace brevo

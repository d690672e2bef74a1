#pragma once
// Reward coins: a burst of coin images thrown from a point of the interface (a claim button) to
// another (the diamond counter). The coins spread out to random points around the source while
// being pulled towards the target, accelerate on the way, and are destroyed as they arrive. The
// caller hears onFinish(0) when the first coin arrives and onFinish(1) when the last one has.
//
// Positions are world positions of interface objects (screen pixels under the "Canvas" root).
// A burst belongs to the scene it started in: when another scene is loaded while it runs, its
// coins are gone with the old interface and the burst ends without calling back, since whoever
// asked for it went with that scene too.
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brevo {

// One flying coin.
struct Coin {
  std::int32_t type = 0;
  float mMoveTime = 0.0f;  // flight progress, 0 at the source, 1 on arrival
  // The coin's object; empty when it could not be made (the flight still runs, unseen).
  engine::Handle<engine::GameObject> object;
  glm::vec3 rotateSpeed{0.0f};  // degrees per second; coins do not spin

  engine::Transform* mTransform() const;
};

class EffectMan : public PersistentSingleton<EffectMan> {
 public:
  static constexpr const char* CANVAS_OBJECT = "Canvas";
  static constexpr float DEFAULT_MOVE_SPEED = 2500.0f;

  // Sibling position of every coin under the interface root, so coins draw above the rest.
  std::int32_t EFFECT_ZORDER = 2000;
  // All coins of one burst leave the source within this time.
  float generateTime = 0.3f;
  // Radius of the spread in percent of the source-target distance.
  float explosionRadius = 40.0f;
  // Interface units per second; raised on tablets at start-up.
  float moveSpeed = DEFAULT_MOVE_SPEED;
  float rotateSpeed = 3.0f;  // not used by the flight
  // Coin templates by type; every Play appends its template, so type 0 is the first ever passed.
  std::vector<std::string> coinTemplates;
  // Idle coins by type.
  std::map<std::int32_t, std::vector<Coin>> objectPool;

  // What a burst between two points works out to with the current settings.
  struct BurstPlan {
    float distance = 0.0f;
    float rate = 0.0f;     // seconds between two coins leaving
    float radius = 0.0f;   // of the spread around the source
    float flyTime = 0.0f;  // distance / speed; sets the flight's pace
  };
  BurstPlan Plan(const glm::vec3& source, const glm::vec3& target, std::int32_t count) const;

  // Starts a burst of count coins of coinTemplate from source to target.
  void Play(std::int32_t type, const std::string& coinTemplate, const glm::vec3& source, const glm::vec3& target,
            std::int32_t count, std::function<void(std::int32_t)> onFinish = {});

  // The first idle coin of the type, or a new one, under the interface root at sourceIn, scale 1.
  Coin GetACoin(std::int32_t type, const glm::vec3& sourceIn);
  // A new active coin from coinTemplates[type] at sourceIn with no rotation.
  Coin InstantCoin(std::int32_t type, const glm::vec3& sourceIn);
  // Puts obj under the scene object "Canvas" at sibling position EFFECT_ZORDER (or last).
  void AttachScene(engine::GameObject* obj);
  // Destroys the coin's object.
  void ReleaseACoin(Coin& coin);

 private:
  struct Burst {
    std::int32_t type = 0;
    std::int32_t count = 0;
    std::function<void(std::int32_t)> onFinish;
    BurstPlan plan;
    glm::vec3 source{0.0f};
    glm::vec3 target{0.0f};
    std::size_t sceneLoads = 0;  // scenes loaded so far when the burst began
  };
  engine::Routine PlayEffect(Burst burst);
};

}  // namespace brevo

#pragma once
// Shared set-up of the physics tests: a fresh engine stepped one fixed step per frame, helpers that
// build bodies and colliders, and a component that writes down every contact notice it hears.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "tests/support/EngineFixture.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace brevo::test {

constexpr float STEP = 0.02f;

// Writes "TriggerEnter Fruit", "CollisionExit Bg", ... with the other object's tag.
struct ContactLog : engine::Component {
  std::vector<std::string> lines;
  std::vector<engine::Collision> collisions;  // every collision notice, in order
  std::function<void(engine::Collider*)> onTriggerEnter;
  std::function<void(const engine::Collision&)> onCollisionEnter;

  void Add(const char* what, engine::GameObject* other) { lines.push_back(std::string(what) + " " + other->tag()); }
  void OnTriggerEnter(engine::Collider* c) override {
    Add("TriggerEnter", c->gameObject());
    if (onTriggerEnter) onTriggerEnter(c);
  }
  void OnTriggerStay(engine::Collider* c) override { Add("TriggerStay", c->gameObject()); }
  void OnTriggerExit(engine::Collider* c) override { Add("TriggerExit", c->gameObject()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    Add("CollisionEnter", c.gameObject);
    collisions.push_back(c);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay(const engine::Collision& c) override {
    Add("CollisionStay", c.gameObject);
    collisions.push_back(c);
  }
  void OnCollisionExit(const engine::Collision& c) override {
    Add("CollisionExit", c.gameObject);
    collisions.push_back(c);
  }

  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  // The lines with repeats of the same line squeezed to one: "Enter, Stay, Exit".
  std::vector<std::string> Phases() const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      if (out.empty() || out.back() != l) out.push_back(l);
    }
    return out;
  }
};

class PhysicsTest : public EngineTest {
 protected:
  // One fixed step per frame.
  void Steps(int n) { Frames(n, STEP); }

  engine::GameObject* Object(const std::string& name, const glm::vec3& position, const std::string& tag = "Untagged") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->SetTag(tag);
    return go;
  }
  engine::GameObject* StaticBox(const glm::vec3& position, const glm::vec3& size, const std::string& tag = "Bg") {
    engine::GameObject* go = Object("Box", position, tag);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }
  // A floor whose top face is at y = 0.
  engine::GameObject* Floor(const std::string& tag = "Bg") { return StaticBox({0, -0.5f, 0}, {20, 1, 20}, tag); }
  engine::Rigidbody* Ball(const glm::vec3& position, float radius = 0.5f, const std::string& tag = "Player") {
    engine::GameObject* go = Object("Ball", position, tag);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return go->AddComponent<engine::Rigidbody>();
  }
  engine::PhysicsWorld& world() { return engine::PhysicsWorld::Get(); }
};

}  // namespace brevo::test

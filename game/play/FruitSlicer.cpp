#include "game/play/FruitSlicer.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/geometry/ConvexHull.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ObjectSlicer.hpp"
#include "engine/render/Renderer.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/Fruit.hpp"
#include "game/play/PulpBurstEffect.hpp"
#include "game/services/AudioPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace brevo {
namespace {

// Centre of what is drawn of an object: its own renderer, else the first one below it, else its
// position.
glm::vec3 RenderedCenter(engine::GameObject* go) {
  auto* renderer = go->GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = go->GetComponentInChildren<engine::MeshRenderer>(true);
  return renderer ? renderer->bounds().center : go->transform()->position();
}

// The blade's cutting edge seen from above, as world (x, z): its collider's long axis, which turns
// with the blade as it steers, and how far the collider reaches to either side of that line. A
// blade without a box collider cuts at its position.
struct BladeEdge {
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  float halfThickness = 0.0f;
};

BladeEdge EdgeOf(const engine::GameObject* blade) {
  const engine::Transform* t = blade->transform();
  const glm::vec3 p = t->position();
  BladeEdge edge{{p.x, p.z}, {p.x, p.z}, 0.0f};
  const auto* box = blade->GetComponent<engine::BoxCollider>();
  if (!box) return edge;
  const glm::mat4 m = t->localToWorldMatrix();
  const glm::vec3 half = box->size() * 0.5f;
  const glm::vec3 a = m * glm::vec4(box->center() - glm::vec3(0.0f, 0.0f, half.z), 1.0f);
  const glm::vec3 b = m * glm::vec4(box->center() + glm::vec3(0.0f, 0.0f, half.z), 1.0f);
  edge.from = {a.x, a.z};
  edge.to = {b.x, b.z};
  edge.halfThickness = glm::length(glm::mat3(m) * glm::vec3(half.x, 0.0f, 0.0f));
  return edge;
}

// World x of the point nearest to `at`, seen from above, of the line the edge runs along: the way
// the blade goes, since the run turns it to face where it steers.
float NearestX(const BladeEdge& edge, const glm::vec3& at) {
  const glm::vec2 d = edge.to - edge.from;
  const float length2 = glm::dot(d, d);
  if (!(length2 > 0.0f)) return edge.from.x;
  return edge.from.x + glm::dot(glm::vec2(at.x, at.z) - edge.from, d) / length2 * d.x;
}

// World x range of the object's mesh, vertex by vertex (the renderer's box is wider than the mesh
// once the object is turned).
std::optional<glm::vec2> MeshSpanX(const engine::GameObject* go) {
  const auto* renderer = go->GetComponent<engine::MeshRenderer>();
  const std::shared_ptr<engine::Mesh> mesh = renderer ? renderer->mesh() : nullptr;
  if (!mesh || mesh->positions.empty()) return std::nullopt;
  const glm::mat4 m = go->transform()->localToWorldMatrix();
  float lo = std::numeric_limits<float>::max();
  float hi = std::numeric_limits<float>::lowest();
  for (const glm::vec3& p : mesh->positions) {
    const float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return glm::vec2(lo, hi);
}

// Where the blade cuts the fruit centred at c: at the x where its edge's line passes nearest that
// centre, which is the blade's own x while it runs straight; a blade turned to steer crosses the
// fruit aslant, and the plane goes through the middle of that crossing. A blade that grazes the
// fruit with the side of its collider, beyond where that plane meets the skin, cuts it at the
// nearest plane inside the skin, as the player sees it touched. `drift` is how much further the
// collider may have stood when the touch was found. A fruit the blade cannot be touching keeps the
// blade's plane, which misses it.
float CutX(const BladeEdge& edge, const glm::vec3& c, const std::optional<glm::vec2>& span, float drift) {
  const float x = NearestX(edge, c);
  if (!span) return x;
  const float inset = std::min(FruitSlicer::CUT_INSET, 0.25f * (span->y - span->x));
  const float lo = span->x + inset;
  const float hi = span->y - inset;
  if (x >= lo && x <= hi) return x;
  const float reach = edge.halfThickness + drift;
  const float bladeLo = std::min(edge.from.x, edge.to.x) - reach;
  const float bladeHi = std::max(edge.from.x, edge.to.x) + reach;
  if (bladeHi < span->x || bladeLo > span->y) return x;
  return std::clamp(x, lo, hi);
}

glm::vec4 Rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Destroys the object after the lifetime, on the owner's timers.
void DestroyLater(engine::GameObject* go, engine::Component& timers) {
  engine::Handle<engine::GameObject> handle(go);
  timers.Invoke([handle] {
    if (engine::GameObject* g = handle.Get()) engine::Destroy(g);
  }, FruitSlicer::SLICED_LIFETIME);
}

}  // namespace

glm::vec4 FruitSlicer::GetBombEffectColor(std::int32_t fruitId) {
  if (fruitId <= 4) return Rgb(226, 255, 180);
  switch (fruitId) {
    case 5:
    case 8:
    case 11:
    case 15:
      return Rgb(255, 243, 58);
    case 6:
      return Rgb(88, 151, 255);
    case 9:
    case 12:
      return Rgb(232, 10, 43);
    case 10:
      return Rgb(255, 40, 197);
    case 13:
      return Rgb(56, 209, 52);
    default:
      return Rgb(255, 167, 52);
  }
}

std::vector<engine::GameObject*> FruitSlicer::Shatter(engine::GameObject* obj, const glm::vec3& worldPos,
                                                      const glm::vec3& worldDir,
                                                      const std::shared_ptr<engine::Material>& crossSection) const {
  if (!obj) return {};
  const engine::TextureRegion uv{region.x, region.y, region.z, region.w};
  // Without GL nothing will draw the halves: they only need their shape, for the collider and the
  // bounds the game reads.
  const engine::Renderer* renderer = engine::Renderer::TryGet();
  const engine::HalfDetail detail = renderer && renderer->gpu() ? engine::HalfDetail::Drawn : engine::HalfDetail::ShapeOnly;
  auto halves = engine::ObjectSlicer::Slice(obj, worldPos, worldDir, uv, crossSection, detail);
  if (!halves) return {};
  return {halves->first, halves->second};
}

void FruitSlicer::SliceFruit(engine::GameObject* fruit, engine::GameObject* blade, engine::Component& timers,
                             const Cut& cut) {
  if (!fruit) return;
  const Fruit* kind = fruit->GetComponent<Fruit>();
  if (!kind) engine::Log::Warn("BrevoGameView: fruit without a Fruit component: {}", fruit->name());
  const std::int32_t id = kind ? kind->fruitId : 0;
  const glm::vec3 c = RenderedCenter(fruit);
  float bx = c.x;
  if (blade) {
    // The physics finds a touch where the bodies stood before its step, up to its contact distance
    // apart; the blade has moved on by one step since.
    const engine::Rigidbody* rb = blade->GetComponent<engine::Rigidbody>();
    const float drift = engine::PhysicsWorld::CONTACT_DISTANCE +
                        (rb ? std::fabs(rb->velocity().x) * engine::Time::fixedDeltaTime() : 0.0f);
    bx = CutX(EdgeOf(blade), c, MeshSpanX(fruit), drift);
  }
  const glm::vec3 cutPoint{bx, c.y, c.z};

  std::vector<engine::GameObject*> parts = cut(fruit, cutPoint, glm::vec3(1.0f, 0.0f, 0.0f), FaceMaterial(id));
  if (parts.size() >= 2 && parts[0] && parts[1]) {
    for (int i = 0; i < 2; ++i) {
      parts[i]->transform()->SetPosition(fruit->transform()->position());
      parts[i]->transform()->SetRotation(fruit->transform()->rotation());
    }
    // On equal centres the second part counts as the left one.
    const bool firstIsLeft = RenderedCenter(parts[0]).x < RenderedCenter(parts[1]).x;
    AddSlicedFruitRigidBody(parts[0], firstIsLeft, timers);
    AddSlicedFruitRigidBody(parts[1], !firstIsLeft, timers);
    engine::Destroy(fruit);
  } else {
    engine::Log::Error("cut failed: {} by the plane x = {}", fruit->name(), bx);
  }
  ++collectedFruit_;
  PlayBurst(id, cutPoint, blade, timers);
  AudioPlayer* audio = AudioPlayer::Instance();
  audio->PlayEffectByKey("Slice_0" + std::to_string(sliceIndex_ % CUT_SOUNDS + 1), false, 1.0f);
  audio->Vibrate("light");
  ++sliceIndex_;
}

const std::shared_ptr<engine::Material>& FruitSlicer::FaceMaterial(std::int32_t fruitId) {
  auto [it, fresh] = faces_.try_emplace(fruitId);
  if (fresh) {
    it->second = engine::Material::Load(AppState::Instance()->GamePrefix + "3DModels/SkinMaterial" + std::to_string(fruitId));
    if (it->second && it->second->isFallback) it->second.reset();  // the cut faces then keep the slicer's default
  }
  return it->second;
}

void FruitSlicer::AddSlicedFruitRigidBody(engine::GameObject* slicedFruit, bool left, engine::Component& timers) const {
  if (!slicedFruit) return;
  auto* collider = slicedFruit->AddComponent<engine::MeshCollider>();
  collider->SetConvex(true);
  // The hull comes from the half's own mesh, so it does not depend on a mesh source being set up.
  // A few-point hull keeps the collider cheap to build in the frame of the cut.
  if (auto* renderer = slicedFruit->GetComponent<engine::MeshRenderer>()) {
    if (std::shared_ptr<engine::Mesh> mesh = renderer->mesh()) {
      const engine::ConvexHull hull = engine::ConvexHull::Build(mesh->distinctPositions());
      // The collider takes the corners as its hull; it builds one of its own only for a flat one.
      if (!hull.flat()) collider->SetHull(hull.points());
      else collider->SetMesh(hull.points().size() >= 4 ? hull.points() : mesh->positions);
    }
  }
  auto* body = slicedFruit->AddComponent<engine::Rigidbody>();
  glm::vec3 v = slicedPieceVelocity;
  glm::vec3 w = slicedPieceAngularVelocity;
  if (left) {
    v.x = -v.x;
    w.y = -w.y;
  }
  body->SetVelocity(v);
  body->SetAngularVelocity(w);
  const int layer = engine::Physics::LayerNameToIndex(SLICED_LAYER);
  if (layer >= 0) slicedFruit->SetLayer(layer);
  DestroyLater(slicedFruit, timers);
}

void FruitSlicer::PlayBurst(std::int32_t fruitId, const glm::vec3& at, engine::GameObject* blade,
                            engine::Component& timers) const {
  engine::GameObject* burst = engine::Resources::Instantiate(AppState::Instance()->GamePrefix + "Prefabs/BombFuse");
  if (!burst) return;  // the loader has said which template is missing
  engine::Transform* t = burst->transform();
  t->SetPosition(glm::vec3(0.0f));
  t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (blade && blade->transform()->parent()) t->SetParent(blade->transform()->parent(), true);
  t->SetLocalScale(glm::vec3(1.0f));
  t->SetPosition(at);
  if (auto* effect = burst->GetComponent<PulpBurstEffect>()) {
    if (engine::ParticleSystem* ps = effect->particle.Get()) ps->startColor = GetBombEffectColor(fruitId);
  }
  DestroyLater(burst, timers);
}

}  // namespace brevo

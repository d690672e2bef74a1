#include "game/play/FruitSlicer.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ConvexHull.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/MeshSlicer.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/play/Fruit.hpp"
#include "game/play/PulpBurstEffect.hpp"
#include "game/services/AudioPlayer.hpp"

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
  auto halves = engine::MeshSlicer::Slice(obj, worldPos, worldDir, uv, crossSection);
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
  const float bx = blade ? blade->transform()->position().x : c.x;
  const glm::vec3 cutPoint{bx, c.y, c.z};

  std::shared_ptr<engine::Material> face = engine::Material::Load(AppConstant::GamePrefix + "3DModels/SkinMaterial" + std::to_string(id));
  if (face && face->isFallback) face.reset();  // the cut faces then keep the slicer's default
  std::vector<engine::GameObject*> parts = cut(fruit, cutPoint, glm::vec3(1.0f, 0.0f, 0.0f), face);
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
    engine::Log::Error("cut failed");
  }
  ++collectedFruit_;
  PlayBurst(id, cutPoint, blade, timers);
  AudioPlayer* audio = AudioPlayer::Instance();
  audio->PlayEffectByKey("Slice_0" + std::to_string(sliceIndex_ % CUT_SOUNDS + 1), false, 1.0f);
  audio->Vibrate("light");
  ++sliceIndex_;
}

void FruitSlicer::AddSlicedFruitRigidBody(engine::GameObject* slicedFruit, bool left, engine::Component& timers) const {
  if (!slicedFruit) return;
  auto* collider = slicedFruit->AddComponent<engine::MeshCollider>();
  collider->SetConvex(true);
  // The hull comes from the half's own mesh, so it does not depend on a mesh source being set up.
  // A few-point hull keeps the collider cheap to build in the frame of the cut.
  if (auto* renderer = slicedFruit->GetComponent<engine::MeshRenderer>()) {
    if (std::shared_ptr<engine::Mesh> mesh = renderer->mesh()) {
      const engine::ConvexHull hull = engine::ConvexHull::Build(mesh->positions);
      collider->SetMesh(hull.points().size() >= 4 ? hull.points() : mesh->positions);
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
  engine::GameObject* burst = engine::Resources::Instantiate(AppConstant::GamePrefix + "Prefabs/BombFuse");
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

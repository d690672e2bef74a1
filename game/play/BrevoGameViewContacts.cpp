// BrevoGameView: what the blade's contact components report (bends, the road, fruit, gold).
#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tween.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/Injected.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/services/AudioPlayer.hpp"

namespace brevo {
namespace {

constexpr float GOLD_ICON_SCALE = 0.8f;

void CreditGold() { PlayerMan::Instance()->AddDiamonds(1, "collect_gold", "collect_gold", 1, false); }

}  // namespace

void BrevoGameView::OnBendStart(Dir dir, const glm::vec3& center) { steering_.StartBend(dir, center); }

void BrevoGameView::OnBendEnd() { steering_.EndBend(); }

void BrevoGameView::OnRoadContact(engine::GameObject* /*road*/) {
  if (engine::GameObject* trail = playerTrail.Get()) trail->SetActive(true);
}

void BrevoGameView::OnRoadContactExit() {
  if (engine::GameObject* trail = playerTrail.Get()) trail->SetActive(false);
}

// --- fruit ---

std::vector<engine::GameObject*> BrevoGameView::ShatterObject(engine::GameObject* obj, const glm::vec3& worldPos,
                                                              const glm::vec3& worldDir,
                                                              const std::shared_ptr<engine::Material>& crossSectionMaterial) {
  if (!obj) return {};
  if (const MeshSlicerFunction* standIn = Injected<MeshSlicerFunction>::Find()) {
    return (*standIn)(obj, worldPos, worldDir, slicer_.region, crossSectionMaterial);
  }
  return slicer_.Shatter(obj, worldPos, worldDir, crossSectionMaterial);
}

void BrevoGameView::SliceFruit(engine::GameObject* fruit) {
  slicer_.SliceFruit(fruit, player.Get(), *this,
                     [this](engine::GameObject* obj, const glm::vec3& point, const glm::vec3& normal,
                            const std::shared_ptr<engine::Material>& face) { return ShatterObject(obj, point, normal, face); });
}

void BrevoGameView::AddSlicedFruitRigidBody(engine::GameObject* slicedFruit, bool left) {
  slicer_.AddSlicedFruitRigidBody(slicedFruit, left, *this);
}

// --- gold ---

void BrevoGameView::OnCollectGold(engine::GameObject* gold) {
  if (!gold) return;
  ++goldCount_;
  AudioPlayer::Instance()->PlayEffectByKey("pick_diamonds");
  AudioPlayer::Instance()->VibrateShort();
  FlyGold(gold->transform()->position());
  engine::Destroy(gold);
}

// --- keys ---

void BrevoGameView::OnCollectKey(engine::GameObject* key) {
  if (!key || key->isBeingDestroyed()) return;
  PlayerMan* player = PlayerMan::Instance();
  player->AddCurrentKeyCount();
  player->AddKeyCollectedLevel(config_.id);
  engine::Log::Info("BrevoGameView key of level {} taken, {} stored", config_.id, player->player.currentKeyCount);
  AudioPlayer::Instance()->PlayEffectByKey(KEY_SOUND);
  engine::Destroy(key);
}

void BrevoGameView::FlyGold(const glm::vec3& goldWorld) {
  engine::GameObject* icon = engine::Resources::Instantiate(AppState::Instance()->GamePrefix + "Prefabs/GoldAnim");
  if (!icon) {
    // Without the icon the gold still reaches the balance, when it would have landed.
    Invoke(CreditGold, GOLD_FLIGHT_SECONDS);
    return;
  }
  engine::Transform* t = icon->transform();
  t->SetPosition(glm::vec3(0.0f));
  if (engine::GameObject* c = canvas.Get()) t->SetParent(c->transform(), true);
  engine::GameObject* camObject = camera.Get();
  engine::Camera* cam = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
  if (!cam) cam = engine::Camera::main();
  if (cam) {
    // Screen points are y-down from the top; the canvas's world space is y-up from the bottom.
    const glm::vec3 screen = cam->WorldToScreenPoint(goldWorld);
    t->SetPosition({screen.x, static_cast<float>(cam->pixelHeight()) - screen.y, 0.0f});
  }
  t->SetLocalScale(glm::vec3(GOLD_ICON_SCALE));
  engine::GameObject* counter = ndDiamond.Get();
  const glm::vec3 end = counter ? counter->transform()->position() : t->position();
  engine::Handle<engine::GameObject> flying(icon);
  engine::Tweens::Move(t, end, GOLD_FLIGHT_SECONDS)->SetEase(engine::Ease::OutQuart).OnComplete([flying] {
    CreditGold();
    if (engine::GameObject* f = flying.Get()) engine::Destroy(f);
  });
}

}  // namespace brevo

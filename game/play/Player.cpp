#include "game/play/Player.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/play/BrevoBend.hpp"
#include "game/play/BrevoGameView.hpp"

namespace brevo {

void Player::HandleContact(engine::GameObject* other) {
  BrevoGameView* view = BrevoGameView::Of(gameObject());
  if (!other || !view) return;
  if (other->CompareTag("Obstacle")) {
    view->OnGameFail(other);
  } else if (other->CompareTag("Bg")) {
    view->OnRoadContact(other);
  } else if (other->CompareTag("Fruit")) {
    view->SliceFruit(other);
  } else if (other->CompareTag("BendStart")) {
    BrevoBend* bend = other->GetComponent<BrevoBend>();
    engine::GameObject* center = bend ? bend->center.Get() : nullptr;
    if (bend) view->OnBendStart(bend->direction, center ? center->transform()->position() : other->transform()->position());
  } else if (other->CompareTag("BendEnd")) {
    // Bends end by completing their turn, not at their exit marker.
  } else if (other->CompareTag("Success")) {
    view->OnGameSuccess();
  }
}

void Player::OnTriggerEnter(engine::Collider* other) {
  if (other) HandleContact(other->gameObject());
}

void Player::OnCollisionEnter(const engine::Collision& collision) { HandleContact(collision.gameObject); }

void Player::OnCollisionExit(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Bg")) return;
  if (BrevoGameView* view = BrevoGameView::Of(gameObject())) view->OnRoadContactExit();
}

}  // namespace brevo

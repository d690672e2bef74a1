#include "game/play/BrevoMoveUpDown.hpp"

#include "engine/core/Time.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/RenderedBounds.hpp"

#include <cmath>

namespace brevo {

void BrevoMoveUpDown::Start() {
  if (engine::GameObject* c = container.Get()) bounds = RenderedBounds(c);
  moveSpeed = moveUpSpeed;
}

void BrevoMoveUpDown::Update() {
  if (!view_) view_ = BrevoGameView::Of(gameObject());
  const BrevoGameView* view = view_.Get();
  if (!view || !view->IsRunning()) return;
  transform()->Translate({0.0f, moveSpeed * engine::Time::deltaTime(), 0.0f}, engine::Space::Self);
  const engine::Bounds own = RenderedBounds(gameObject());
  if (own.max().y > bounds.max().y) {
    moveSpeed = -std::fabs(moveDownSpeed);
  } else if (own.min().y < bounds.min().y) {
    moveSpeed = std::fabs(moveUpSpeed);
  }
}

}  // namespace brevo

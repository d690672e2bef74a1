#include "game/ui/TipsComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/ui/DialogParts.hpp"

namespace brevo {

void TipsComponent::Register() {
  using C = TipsComponent;
  engine::ComponentRegistry::Register<C>("TipsComponent")
      .Field("lbTips", &C::lbTips)
      .Field("holdSeconds", &C::holdSeconds)
      .Field("riseSeconds", &C::riseSeconds)
      .Field("riseUnits", &C::riseUnits);
}

TipsComponent* TipsComponent::Make(const char* templatePath, const std::string& tips) {
  auto* tip = dialog_parts::Instantiate<TipsComponent>(AppState::Instance()->GamePrefix + templatePath, "TipsComponent");
  if (tip == nullptr) {
    engine::Log::Warn("TipsComponent tip not shown: {}", tips);
    return nullptr;
  }
  tip->InitWith(tips);
  return tip;
}

void TipsComponent::CreateAndPop(const std::string& tips) {
  if (TipsComponent* tip = Make(TEMPLATE, tips)) tip->Popup();
}

void TipsComponent::CreateAndPopBounce(const std::string& tips) {
  if (TipsComponent* tip = Make(TEMPLATE, tips)) tip->PopupBounce();
}

void TipsComponent::CreateAndPopCorvane(const std::string& tips) {
  if (TipsComponent* tip = Make(NO_PLACE_TEMPLATE, tips)) tip->Popup();
}

void TipsComponent::InitWith(const std::string& tips) { dialog_parts::SetText(lbTips, tips); }

void TipsComponent::PlaceAtScreenCentre() {
  engine::GameObject* canvas = engine::GameObject::Find(CANVAS_NAME);
  if (canvas == nullptr) {
    engine::Log::Error("TipsComponent no Canvas to attach: {}", gameObject()->name());
    return;
  }
  engine::Transform* t = transform();
  t->SetParent(canvas->transform(), false);
  t->SetLocalScale(glm::vec3(1.0f));
  // The interface's world space is screen pixels, origin bottom-left.
  t->SetPosition({engine::Device::ScreenWidth() * 0.5f, engine::Device::ScreenHeight() * 0.5f, 0.0f});
  t->SetAsLastSibling();
}

void TipsComponent::Popup() { PlaceAtScreenCentre(); }

void TipsComponent::PopupBounce() { PlaceAtScreenCentre(); }

void TipsComponent::Start() {
  engine::Transform* t = transform();
  auto seq = engine::Tweens::NewSequence();
  seq->AppendInterval(holdSeconds)
      .Append(engine::Tweens::LocalMoveY(t, t->localPosition().y + riseUnits, riseSeconds))
      .AppendCallback([h = engine::Handle<TipsComponent>(this)] {
        if (TipsComponent* tip = h.Get()) tip->OnAnimEnd();
      });
  seq->SetTarget(gameObject());
}

void TipsComponent::OnAnimEnd() { engine::Destroy(gameObject()); }

}  // namespace brevo

#include "game/ui/BrevoBoxItemComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/Constant.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/util/Utils.hpp"

#include <string>

namespace brevo {
namespace {

constexpr float BOX_HIDE_SECONDS = 0.2f;
constexpr float ITEM_POP_SECONDS = 0.35f;
constexpr float ITEM_POP_FROM = 0.2f;

}  // namespace

void BrevoBoxItemComponent::Register() {
  using C = BrevoBoxItemComponent;
  engine::ComponentRegistry::Register<C>("BrevoBoxItemComponent")
      .Field("ndItem", &C::ndItem)
      .Field("ndBox", &C::ndBox)
      .Field("sprItem", &C::sprItem)
      .Field("lbCount", &C::lbCount);
  engine::ButtonHandlers::Register("BrevoBoxItemComponent.BoxClicked", &C::BoxClicked);
}

void BrevoBoxItemComponent::Awake() {
  engine::Animator* animator = gameObject()->GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  engine::Handle<BrevoBoxItemComponent> self(this);
  animator->onTrigger = [self](const std::string& trigger) {
    BrevoBoxItemComponent* chest = self.Get();
    if (chest != nullptr && trigger == OPEN_TRIGGER) chest->PlayOpening();
  };
}

void BrevoBoxItemComponent::InitWith(const BoxConfig& /*record*/, std::int32_t i) {
  opened = false;
  idx = i;
  data.reset();
  dialog_parts::SetActive(ndItem, false);
  dialog_parts::SetActive(ndBox, true);
}

engine::Button* BrevoBoxItemComponent::BoxButton() const {
  engine::GameObject* box = ndBox.Get();
  return box ? box->GetComponent<engine::Button>() : nullptr;
}

void BrevoBoxItemComponent::RefreshPressable(bool keyLeft) {
  if (engine::Button* button = BoxButton()) button->interactable = keyLeft && !opened;
}

void BrevoBoxItemComponent::BoxClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  GameMan* game = GameMan::Instance();
  if (game->currentKeyCount <= 0 || opened) return;
  game->currentKeyCount -= 1;
  PlayFlyBoxAnim();
}

void BrevoBoxItemComponent::ShowPrize(const BoxConfig& prize) {
  engine::Image* image = sprItem.Get();
  if (image != nullptr) {
    engine::SpritePtr sprite;
    if (const std::optional<SpriteRef> ref = prize.GetSprite()) sprite = Utils::GetSpriteFrame(ref->atlas, ref->name, true);
    if (sprite) {
      image->SetSprite(std::move(sprite));
      image->SetNativeSize();
    } else {
      engine::Log::Warn("BrevoBoxItemComponent chest {} without a picture for its prize", idx);
    }
  }
  const std::string amount = "X" + std::to_string(prize.count);
  if (prize.type == ItemType::SKIN) {
    if (image != nullptr) {
      image->transform()->SetLocalScale(glm::vec3(SKIN_SCALE, SKIN_SCALE, 1.0f));
      engine::RectTransform* rect = engine::RectTransform::Of(image->gameObject());
      rect->SetAnchoredPosition(rect->anchoredPosition() - glm::vec2(0.0f, SKIN_DROP));
    }
    if (engine::Text* label = lbCount.Get()) label->gameObject()->SetActive(false);
  } else if (image != nullptr) {
    image->transform()->SetLocalScale(glm::vec3(1.0f));
  }
  dialog_parts::SetText(lbCount, amount);
}

void BrevoBoxItemComponent::PlayFlyBoxAnim() {
  opened = true;
  RefreshPressable(false);
  dialog_parts::SetActive(ndItem, true);
  GameMan* game = GameMan::Instance();
  const std::optional<BoxConfig> prize = game->RandomBox();
  if (!prize) {
    // The room never has more chests than prizes; should it happen, the chest opens empty.
    engine::Log::Error("BrevoBoxItemComponent chest {} opened with no prize left", idx);
    dialog_parts::SetText(lbCount, "");
    return;
  }
  data = *prize;
  ShowPrize(*prize);
  AudioPlayer::Instance()->PlayEffectByKey(OPEN_SOUND);
  // The room counts the chest; this chest may be gone once the listeners ran.
  engine::Handle<BrevoBoxItemComponent> self(this);
  TTEventDispatcher::Instance()->DispatchEvent(Constant::OpenKeyBox);
  StoreMan::Instance()->ClaimBoxReward(*prize);
  BrevoBoxItemComponent* chest = self.Get();
  if (chest == nullptr) return;
  if (engine::Animator* animator = chest->gameObject()->GetComponent<engine::Animator>()) {
    animator->SetTrigger(OPEN_TRIGGER);
  }
}

void BrevoBoxItemComponent::PlayOpening() {
  if (engine::GameObject* box = ndBox.Get()) {
    engine::Handle<engine::GameObject> boxHandle(box);
    engine::Tweens::Scale(box->transform(), 0.0f, BOX_HIDE_SECONDS)
        ->SetEase(engine::Ease::InBack)
        .OnComplete([boxHandle] {
          if (engine::GameObject* b = boxHandle.Get()) b->SetActive(false);
        });
  }
  if (engine::GameObject* item = ndItem.Get()) {
    item->transform()->SetLocalScale(glm::vec3(ITEM_POP_FROM, ITEM_POP_FROM, 1.0f));
    engine::Tweens::Scale(item->transform(), 1.0f, ITEM_POP_SECONDS)->SetEase(engine::Ease::OutBack);
  }
}

}  // namespace brevo

#include "game/ui/BrevoBoxComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/Constant.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoBoxItemComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace brevo {

void BrevoBoxComponent::Register() {
  using C = BrevoBoxComponent;
  engine::ComponentRegistry::Register<C>("BrevoBoxComponent")
      .Field("ndContainer", &C::ndContainer)
      .Field("ndWatchAds", &C::ndWatchAds)
      .Field("ndAllCompleted", &C::ndAllCompleted)
      .Field("lbKeyCount", &C::lbKeyCount)
      .Field("lblTitle", &C::lblTitle)
      .Field("lblWatch", &C::lblWatch)
      .Field("lblFinish", &C::lblFinish);
  engine::ButtonHandlers::Register("BrevoBoxComponent.WatchAdsClicked", &C::WatchAdsClicked);
  engine::ButtonHandlers::Register("BrevoBoxComponent.CloseClicked", &C::CloseClicked);
  engine::ButtonHandlers::Register("BrevoBoxComponent.AllCompletedClicked", &C::AllCompletedClicked);
}

void BrevoBoxComponent::CreateAndPop(CloseAction callback) {
  auto* room = dialog_parts::Instantiate<BrevoBoxComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "BrevoBoxComponent");
  if (room == nullptr) {
    if (callback) callback();
    return;
  }
  room->InitWith(std::move(callback));
  room->Popup();
}

void BrevoBoxComponent::InitWith(CloseAction callback) {
  closeAction = std::move(callback);
  GameMan* game = GameMan::Instance();
  configs = game->GetBoxRewards();
  game->boxConfigs = configs;
  game->unlockBoxCount = 0;
  game->currentKeyCount = KEY_COUNT;
  dialog_parts::SetTerm(lblTitle, "key_chest_title");
  dialog_parts::SetTerm(lblWatch, "watch_ads_win_gifts");
  dialog_parts::SetTerm(lblFinish, "continue_title");
  dialog_parts::SetActive(ndWatchAds, false);
  ShowTableView();
  UpdateKey();
}

void BrevoBoxComponent::ShowTableView() {
  engine::GameObject* container = ndContainer.Get();
  if (container == nullptr) {
    engine::Log::Error("BrevoBoxComponent without a chest container on {}", gameObject()->name());
    return;
  }
  const std::string path = AppState::Instance()->GamePrefix + BrevoBoxItemComponent::TEMPLATE;
  for (std::int32_t c = 0; c < COL_COUNT; ++c) {
    for (std::int32_t r = 0; r < ROW_COUNT; ++r) {
      const std::int32_t index = ROW_COUNT * c + r;
      auto* chest = dialog_parts::Instantiate<BrevoBoxItemComponent>(path, "BrevoBoxComponent");
      if (chest == nullptr) return;  // logged; a room without chests can still be closed
      engine::Transform* t = chest->transform();
      t->SetParent(container->transform(), false);
      const BoxConfig record =
          index < static_cast<std::int32_t>(configs.size()) ? configs[static_cast<std::size_t>(index)] : BoxConfig{};
      chest->InitWith(record, index);
      t->SetLocalPosition(glm::vec3(static_cast<float>(c - 1) * CELL_SPACING, static_cast<float>(r - 1) * CELL_SPACING,
                                    0.0f));
      t->SetLocalScale(glm::vec3(1.0f));
      cells.emplace_back(chest);
    }
  }
}

void BrevoBoxComponent::UpdateKey() {
  GameMan* game = GameMan::Instance();
  const bool keyLeft = game->currentKeyCount > 0;
  dialog_parts::SetText(lbKeyCount, "X" + std::to_string(std::max(game->currentKeyCount, 0)));
  for (const auto& cell : cells) {
    if (BrevoBoxItemComponent* chest = cell.Get()) chest->RefreshPressable(keyLeft);
  }
  dialog_parts::SetActive(ndWatchAds, false);
  dialog_parts::SetActive(ndAllCompleted, false);
  if (keyLeft) return;
  const bool allOpen = game->unlockBoxCount >= COL_COUNT * ROW_COUNT;
  dialog_parts::SetActive(allOpen ? ndAllCompleted : ndWatchAds, true);
}

void BrevoBoxComponent::OnUpdateKeyBox(const TTEvent& /*e*/) {
  GameMan::Instance()->unlockBoxCount += 1;
  UpdateKey();
}

void BrevoBoxComponent::Start() {
  events_.Listen(Constant::OpenKeyBox, TTListenerSelector(this, &BrevoBoxComponent::OnUpdateKeyBox));
}

void BrevoBoxComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void BrevoBoxComponent::Close() {
  // Closing destroys this component: the action is taken first.
  CloseAction action = std::move(closeAction);
  closeAction = nullptr;
  DialogManager::Instance()->Close(gameObject());
  if (action) action();
}

void BrevoBoxComponent::WatchAdsClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // The answer comes after the video, when the room may have gone with its scene.
  engine::Handle<BrevoBoxComponent> self(this);
  StoreMan::Instance()->CheckAndShowRewardVideo(VIDEO_NAME, [self](bool watched) {
    BrevoBoxComponent* room = self.Get();
    if (room == nullptr || !watched) return;
    GameMan::Instance()->currentKeyCount = KEY_COUNT;
    room->UpdateKey();
  });
}

void BrevoBoxComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

void BrevoBoxComponent::AllCompletedClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

}  // namespace brevo

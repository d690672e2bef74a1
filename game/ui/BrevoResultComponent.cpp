#include "game/ui/BrevoResultComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/play/GameMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"

#include <string>
#include <utility>

namespace brevo {
namespace {

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace

void BrevoResultComponent::Register() {
  using R = BrevoResultComponent;
  engine::ComponentRegistry::Register<R>("BrevoResultComponent")
      .Field("lblLevel", &R::lblLevel)
      .Field("lblTitle", &R::lblTitle)
      .Field("successView", &R::successView)
      .Field("failView", &R::failView)
      .Field("lblNext", &R::lblNext)
      .Field("lblRetry", &R::lblRetry)
      .Field("baseReward", &R::baseReward);
  engine::ButtonHandlers::Register("BrevoResultComponent.NextClicked", &R::NextClicked);
  engine::ButtonHandlers::Register("BrevoResultComponent.RetryClicked", &R::RetryClicked);
}

void BrevoResultComponent::CreateAndPop(bool success, std::int32_t level, std::int32_t goldCount, float rewardMulti,
                                        CloseAction c) {
  engine::Log::Info("BrevoResultComponent result success:{} level:{} fruit:{} multi:{}", success, level, goldCount,
                    rewardMulti);
  engine::GameObject* view = engine::Resources::Instantiate(AppConstant::GamePrefix + TEMPLATE);
  BrevoResultComponent* result = view ? view->GetComponent<BrevoResultComponent>() : nullptr;
  if (result == nullptr) {
    engine::Log::Error("BrevoResultComponent no result view in {}{}", AppConstant::GamePrefix, TEMPLATE);
    if (view) engine::DestroyImmediate(view);
    // Without a view the game still goes on, as the view's button would.
    GameMan::Instance()->CheckAndEnterGameScene();
    if (c) c(false);
    return;
  }
  result->InitWith(success, level, goldCount, rewardMulti, std::move(c));
  result->Popup();
}

void BrevoResultComponent::InitWith(bool won, std::int32_t level, std::int32_t goldCount, float multi,
                                    CloseAction c) {
  closeCallback = std::move(c);
  AudioPlayer::Instance()->VibrateShort();
  success = won;
  currentLevel = level;
  baseReward = goldCount;
  rewardMulti = multi;
  engine::Localization& loc = engine::Localization::Get();
  SetText(lblLevel, loc.Format("level", {std::to_string(level)}));
  SetText(lblTitle, loc.Translate(won ? "level_complete_title" : "fail_title"));
  SetText(lblNext, loc.Translate("next_title"));
  SetText(lblRetry, loc.Translate("restart_title"));
  SetActive(successView, won);
  SetActive(failView, !won);
  if (!won) AudioPlayer::Instance()->PlayEffectByKey("level_failed");
}

void BrevoResultComponent::Popup() {
  DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{{DialogManager::BLUE_COLOR, "true"}});
}

void BrevoResultComponent::Close() {
  // Closing destroys this component: what the callback needs is taken first.
  CloseAction callback = std::move(closeCallback);
  const bool wasRevived = revived;
  DialogManager::Instance()->Close(gameObject());
  if (callback) callback(wasRevived);
}

void BrevoResultComponent::CloseAndEnterNext() {
  Close();
  GameMan::Instance()->CheckAndEnterGameScene();
}

void BrevoResultComponent::NextClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  CloseAndEnterNext();
}

void BrevoResultComponent::RetryClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  CloseAndEnterNext();
}

}  // namespace brevo

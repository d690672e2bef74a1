/*
 * Runs the end-of-level dialog from its creation to the return to the game scene. CreateAndPop
 * builds the view, InitWith fills its won or lost half and Popup hands it to DialogManager; from
 * then on the button handlers drive it. Both claims pass through the diamond flight, and the plain
 * one goes on through the skin unlock and the chest room before the pass offer and
 * CloseAndEnterNext. isClaiming lets one claim run at a time, and awardCount, set in InitWith,
 * carries the reward to either. Steps that finish later look the component up again through a
 * Handle, because Close destroys it.
 */
#include "game/ui/BrevoResultComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/Constant.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/PopupMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/services/EffectMan.hpp"
#include "game/ui/BrevoBoxComponent.hpp"
#include "game/ui/BrevoGetSkinComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/ui/NumberAnimation.hpp"
#include "game/util/Utils.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

namespace brevo {

using dialog_parts::SetActive;
using dialog_parts::SetTerm;
using dialog_parts::SetText;

void BrevoResultComponent::Register() {
  using R = BrevoResultComponent;
  // The strings are the names by which these members are looked up, so renaming one means renaming
  // it in the template as well. Only template values are listed; the state of a run, such as
  // awardCount or revived, stays out. A baseReward from the template is overwritten by InitWith.
  engine::ComponentRegistry::Register<R>("BrevoResultComponent")
      .Field("rewardText", &R::rewardText)
      .Field("endEffect", &R::endEffect)
      .Field("watchAdsClaimText", &R::watchAdsClaimText)
      .Field("successView", &R::successView)
      .Field("failView", &R::failView)
      .Field("ndRevive", &R::ndRevive)
      .Field("lblNext", &R::lblNext)
      .Field("lblMulti", &R::lblMulti)
      .Field("lblProgress", &R::lblProgress)
      .Field("skinMask", &R::skinMask)
      .Field("skin1", &R::skin1)
      .Field("skin2", &R::skin2)
      .Field("ndSkin", &R::ndSkin)
      .Field("lblLevel", &R::lblLevel)
      .Field("lblTitle", &R::lblTitle)
      .Field("baseReward", &R::baseReward)
      .Field("hasPassed", &R::hasPassed);
  engine::ButtonHandlers::Register("BrevoResultComponent.ClaimClicked", &R::ClaimClicked);
  engine::ButtonHandlers::Register("BrevoResultComponent.WatchAdsClaimClicked", &R::WatchAdsClaimClicked);
  engine::ButtonHandlers::Register("BrevoResultComponent.RestartClicked", &R::RestartClicked);
  engine::ButtonHandlers::Register("BrevoResultComponent.SkipClicked", &R::SkipClicked);
  engine::ButtonHandlers::Register("BrevoResultComponent.ReviveClicked", &R::ReviveClicked);
  engine::ButtonHandlers::Register("BrevoResultComponent.CloseClicked", &R::CloseClicked);
}

std::string BrevoResultComponent::MultiText(float rewardMulti) {
  char buf[32];
  // Without a format argument to_chars writes the shortest text that reads back as the same float.
  // It adds no terminator, so the string ends at res.ptr; on an error the range is empty and the
  // result is a bare "X".
  const auto res = std::to_chars(buf, buf + sizeof(buf), rewardMulti);
  return "X" + std::string(buf, res.ec == std::errc() ? res.ptr : buf);
}

void BrevoResultComponent::CreateAndPop(bool success, std::int32_t level, std::int32_t goldCount, float rewardMulti,
                                        CloseAction c) {
  engine::Log::Info("BrevoResultComponent result success:{} level:{} fruit:{} multi:{}", success, level, goldCount,
                    rewardMulti);
  engine::GameObject* view = engine::Resources::Instantiate(AppState::Instance()->GamePrefix + TEMPLATE);
  BrevoResultComponent* result = view ? view->GetComponent<BrevoResultComponent>() : nullptr;
  // A template that did not load and one without this component end the same way; in the second
  // case the useless view is removed before going on.
  if (result == nullptr) {
    engine::Log::Error("BrevoResultComponent no result view in {}{}", AppState::Instance()->GamePrefix, TEMPLATE);
    if (view) engine::DestroyImmediate(view);
    // Without a view the game still goes on, as its plain claim or restart would.
    GameMan::Instance()->CheckAndEnterGameScene();
    // The opener still hears that the run is over, with false for "not revived". Here the scene
    // call comes before the callback, while CloseAndEnterNext runs them the other way round.
    if (c) c(false);
    return;
  }
  // The view is filled before Popup shows it, and c is given away here, so it must not be used
  // below.
  result->InitWith(success, level, goldCount, rewardMulti, std::move(c));
  result->Popup();
}

void BrevoResultComponent::InitWith(bool won, std::int32_t level, std::int32_t goldCount, float rewardMulti,
                                    CloseAction c) {
  closeCallback = std::move(c);
  AudioPlayer::Instance()->VibrateShort();
  // Both halves are hidden first, so the result does not depend on which one the template left
  // active.
  SetActive(successView, false);
  SetActive(failView, false);
  currentLevel = level;
  baseReward = goldCount;

  SetTerm(lblLevel, "level", {std::to_string(level)});
  SetTerm(lblTitle, won ? "level_complete_title" : "fail_title");
  if (won) {
    SetTerm(lblNext, "claim_title");
    awardCount = baseReward;
    SetText(rewardText, std::to_string(awardCount));
    SetActive(successView, true);
    SetText(lblMulti, MultiText(rewardMulti));
    // The label keeps the base reward while awardCount becomes the amount really paid, with the
    // fraction cut off. With goldCount 15 and a multiplier of 1.5 the label reads "15" and
    // awardCount is 22. After a loss awardCount is not set here and keeps its initial 0.
    awardCount = static_cast<std::int32_t>(rewardMulti * static_cast<float>(awardCount));
    SetTerm(watchAdsClaimText, "multi_claim_title",
            {std::to_string(Constant::MultiClaimRange[0]), std::to_string(Constant::MultiClaimRange[1])});
    const std::int32_t skinId = GameMan::Instance()->GetOrGenerateSkinId();
    // An id below 1 means there is no skin to earn: the skin part is hidden and the stored
    // progress is left as it was.
    if (skinId < 1) {
      SetActive(ndSkin, false);
    } else {
      const std::string image = ConfigMan::Instance()->GetSkinConfig(skinId).image;
      // The mask wears the skin's picture too, so the part still to earn darkens the gear itself
      // and never the square around it.
      for (const auto* skin : {&skin1, &skinMask, &skin2}) {
        if (engine::Image* img = skin->Get()) Utils::SetSpriteFrame(img, "SkinsUI", image);
      }
      UpdateSkinProgress(WIN_SKIN_PERCENT);
    }
  } else {
    SetActive(failView, true);
    // The member is tested, not c, because c was moved from at the top of this method.
    SetActive(ndRevive, static_cast<bool>(closeCallback));
    AudioPlayer::Instance()->PlayEffectByKey("level_failed");
  }
  // Runs after a win and a loss alike. The lambda captures nothing, so it does not depend on any
  // field of this view.
  Invoke(
      [] {
        GameMan::Instance()->ShowNotification();
        GameMan::Instance()->ShowRate();
      },
      CHECKS_DELAY);
}

// Works on two scales: the mask shows what is still missing, the label what is earned. Going from
// 0.4 by 0.4, the label counts from 40 to 80 and the mask's fill falls from 0.6 to 0.2. The next
// 0.4 would give 1.2 and is held at 1.0, so the third win from zero fills the bar.
void BrevoResultComponent::UpdateSkinProgress(float percent) {
  PlayerMan* player = PlayerMan::Instance();
  const float oldPercent = player->player.skinPercent;
  const float newPercent = std::min(oldPercent + percent, 1.0f);
  const auto oldShown = static_cast<std::int32_t>(oldPercent * 100.0f);
  const auto newShown = static_cast<std::int32_t>(newPercent * 100.0f);

  NumberAnimation* anim = nullptr;
  if (engine::Text* label = lblProgress.Get()) {
    anim = label->gameObject()->GetComponent<NumberAnimation>();
    // The counter is added when the template's label has none. Without a label anim stays null,
    // which is why it is tested again before playing.
    if (anim == nullptr) anim = label->gameObject()->AddComponent<NumberAnimation>();
    anim->time = PROGRESS_SECONDS;
    anim->Init("", "%");
  }
  if (engine::Image* mask = skinMask.Get()) {
    // The old progress is put on the mask before the tween is made, so the getter has the right
    // value to start from.
    mask->SetFillAmount(1.0f - oldPercent);
    engine::Tweens::To(
        mask, [mask] { return mask->fillAmount; }, [mask](float v) { mask->SetFillAmount(v); }, 1.0f - newPercent,
        PROGRESS_SECONDS);
  }
  SetText(lblProgress, std::to_string(oldShown) + "%");
  if (anim) anim->PlayNumAnim(oldShown, newShown);
  // Stored now: the progress is earned by the win, whichever claim follows.
  player->SetSkinPercent(newPercent);
}

void BrevoResultComponent::Popup() {
  DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{{DialogManager::BLUE_COLOR, "true"}});
}

void BrevoResultComponent::Close() {
  // Closing destroys this component: what the callback needs is taken first.
  CloseAction callback = std::move(closeCallback);
  // Copied along with the callback, since both are fields of an object that the next line
  // destroys.
  const bool wasRevived = revived;
  DialogManager::Instance()->Close(gameObject());
  // Last on purpose: from here only locals may be used. The test is needed because calling an
  // empty std::function throws.
  if (callback) callback(wasRevived);
}

void BrevoResultComponent::CloseAndEnterNext() {
  Close();
  // The component is already gone at this point, so nothing but the singleton may be touched. The
  // close callback has run before the scene is entered.
  GameMan::Instance()->CheckAndEnterGameScene();
}

// The failure view's way on: straight to the game scene. The scheduler's offers follow won levels
// only; a restart already asks for an interstitial, and a video offer on top of it would be two
// adverts after one lost run. The lost level still counts as a result towards the next offer.
void BrevoResultComponent::RealCloseAndEnterNext() { CloseAndEnterNext(); }

engine::Transform* BrevoResultComponent::ClaimStart() const {
  if (engine::Text* t = rewardText.Get()) return t->transform();
  return transform();
}

void BrevoResultComponent::ClaimClicked() {
  if (isClaiming) return;
  // Not cleared again on this path, since the claim ends by closing the dialog; a second press
  // during the flight would otherwise pay the reward twice.
  isClaiming = true;
  AudioPlayer::Instance()->PlayEffectByKey("button");
  ShowClaimAnim(ClaimStart(), awardCount, [this] { AfterClaim(); });
}

void BrevoResultComponent::WatchAdsClaimClicked() {
  if (isClaiming) return;
  // Set before the video is requested, so the plain claim cannot start while the answer is
  // pending. A roll of 0 or less clears it, and both claims can be pressed again.
  isClaiming = true;
  AudioPlayer::Instance()->PlayEffectByKey("button");
  engine::Handle<BrevoResultComponent> self(this);
  StoreMan::Instance()->CheckAndGetRandomMulti("multi_claim", [self](std::int32_t multi) {
    BrevoResultComponent* result = self.Get();
    if (result == nullptr) return;
    if (multi <= 0) {
      result->isClaiming = false;
      return;
    }
    AudioPlayer::Instance()->PlayEffectByKey("scroll");
    AudioPlayer::Instance()->VibrateLong();
    // Straight on: no skin unlock and no chest room after this claim, only the scheduler's offer.
    result->ShowClaimAnim(result->ClaimStart(), multi * result->awardCount, [self] {
      if (BrevoResultComponent* r = self.Get()) r->ShowPassPopupAndEnterNext();
    });
  });
}

void BrevoResultComponent::ShowClaimAnim(engine::Transform* start, std::int32_t rewardDiamonds,
                                         std::function<void()> endAction) {
  const std::string coinTemplate = AppState::Instance()->GamePrefix + DIAMOND_TEMPLATE;
  engine::Transform* end = endEffect ? endEffect->transform() : nullptr;
  if (end == nullptr) {
    engine::Log::Error("BrevoResultComponent no endEffect in the result view; the diamonds fly nowhere");
    // With no target the flight ends where it began, but it still runs, because its callback pays
    // the reward and leads on to the next step.
    end = start;
  }
  engine::Handle<BrevoResultComponent> self(this);
  EffectMan::Instance()->Play(0, coinTemplate, start->position(), end->position(), FLYING_DIAMONDS,
                              [self, rewardDiamonds, endAction = std::move(endAction)](std::int32_t stage) {
                                if (stage == 0) {
                                  // Paid without asking whether the view still exists; only the
                                  // step after the flight needs the component.
                                  PlayerMan::Instance()->AddDiamonds(rewardDiamonds, CLAIM_REASON, "none", 0, true);
                                  return;
                                }
                                if (BrevoResultComponent* r = self.Get()) r->Invoke(endAction, AFTER_FLIGHT_DELAY);
                              });
}

void BrevoResultComponent::AfterClaim() {
  // UpdateSkinProgress caps the value at exactly 1.0, so this comparison is reliable. The video
  // claim does not come through here, so a full bar stays full until a later plain claim.
  if (PlayerMan::Instance()->player.skinPercent < 1.0f) {
    AfterGetSkin();
    return;
  }
  // The progress is full: the waiting skin is offered; taken or not, the progress starts again.
  engine::Handle<BrevoResultComponent> self(this);
  BrevoGetSkinComponent::CreateAndPop([self] {
    // The reset stands outside the handle check, so the progress starts again even if the result
    // view has gone in the meantime.
    PlayerMan* player = PlayerMan::Instance();
    player->SetSkinPercent(0.0f);
    player->SetWaitSkinId(0);
    if (BrevoResultComponent* result = self.Get()) result->AfterGetSkin();
  });
}

void BrevoResultComponent::AfterGetSkin() {
  // Level 10 leads to the chest room, level 7 goes straight on, and hasPassed skips the room at
  // any level.
  if (currentLevel % BOX_LEVEL_INTERVAL != 0 || hasPassed) {
    ShowPassPopupAndEnterNext();
    return;
  }
  // Every fifth level the key chest room comes before the next level.
  engine::Handle<BrevoResultComponent> self(this);
  BrevoBoxComponent::CreateAndPop([self] {
    if (BrevoResultComponent* result = self.Get()) result->ShowPassPopupAndEnterNext();
  });
}

void BrevoResultComponent::ShowPassPopupAndEnterNext() {
  engine::Handle<BrevoResultComponent> self(this);
  // The return value decides who closes the dialog: on true the popup's callback does, whatever
  // bool it receives; on false it is done below.
  const bool shown = PopupMan::Instance()->TryShowPassPopup([self](bool) {
    if (BrevoResultComponent* result = self.Get()) result->CloseAndEnterNext();
  });
  if (!shown) CloseAndEnterNext();
}

void BrevoResultComponent::RestartClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  RealCloseAndEnterNext();
  // The component no longer exists here, so this line must not use its fields.
  AdsManager::Instance()->ShowInterstitial(AdsPlace::Pass);
}

void BrevoResultComponent::SkipClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // Nothing of this view is captured, and a video not watched to its end changes nothing.
  StoreMan::Instance()->CheckAndShowRewardVideo("skip", [](bool watched) {
    if (watched) GameMan::Instance()->SkipLevel();
  });
}

void BrevoResultComponent::ReviveClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  engine::Handle<BrevoResultComponent> self(this);
  StoreMan::Instance()->CheckAndShowRewardVideo("revive", [self](bool watched) {
    BrevoResultComponent* result = self.Get();
    if (!watched || result == nullptr) return;
    // Must be set before Close, which reads it for the callback. Close is called alone, without
    // entering the game scene, so the opener decides how the run continues.
    result->revived = true;
    result->Close();
  });
}

void BrevoResultComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // Whatever the player takes, the view ends with the game scene loaded again; closing only the
  // dialog would leave the failed run on screen with nothing left to press.
  CloseAndEnterNext();
}

}  // namespace brevo

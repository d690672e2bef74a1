/*
 * Cuts the skin table into page objects, keeps track of the one in view and runs the random unlock
 * on it. CreateAndPop builds the pages through InitWith before DialogManager gets the dialog;
 * Start then hooks up page changes and the diamond and skin events. Page changes, diamond changes
 * and a finished unlock all end in OnUpdateBottomButton, which works out the button state and both
 * pulses afresh from the current data. randomAnimating_ guards the unlock: DiamondGetSkinClicked
 * sets it and locks the controls, and OnGetSkinCallback, run by the page's animation, releases
 * them.
 */
#include "game/ui/BrevoStoreComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/Constant.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoSkinPageComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/ui/GetItemComponent.hpp"
#include "game/ui/PageView.hpp"
#include "game/util/Utils.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace brevo {

namespace {

void SetPressable(const engine::Handle<engine::Button>& button, bool on) {
  if (engine::Button* b = button.Get()) b->interactable = on;
}

void SetScaleOne(const engine::Handle<engine::GameObject>& node) {
  if (engine::GameObject* go = node.Get()) go->transform()->SetLocalScale(glm::vec3(1.0f));
}

// Takes the stored pointer by reference and clears it, so a second call finds null and does
// nothing. The pulses are restarted by killing first, which keeps two sequences from scaling one
// node at once.
void Kill(engine::SequencePtr& seq) {
  if (seq) seq->Kill();
  seq.reset();
}

}  // namespace

// The strings are the names under which templates find the fields and handlers, so renaming one
// here breaks its binding. currentSkinPageView and skinPageViews are left out because InitWith
// fills them.
void BrevoStoreComponent::Register() {
  using C = BrevoStoreComponent;
  engine::ComponentRegistry::Register<C>("BrevoStoreComponent")
      .Field("PageSkinCount", &C::PageSkinCount)
      .Field("spCurrentSkin", &C::spCurrentSkin)
      .Field("lbGetSkinDiamonds", &C::lbGetSkinDiamonds)
      .Field("lbFreeDiamonds", &C::lbFreeDiamonds)
      .Field("btnRandomUnlock", &C::btnRandomUnlock)
      .Field("btnWatchAds", &C::btnWatchAds)
      .Field("ndRandomUnlock", &C::ndRandomUnlock)
      .Field("ndFreeDiamonds", &C::ndFreeDiamonds)
      .Field("ndRandomUnlockNormal", &C::ndRandomUnlockNormal)
      .Field("ndRandomUnlockAllUnlocked", &C::ndRandomUnlockAllUnlocked)
      .Field("indicators", &C::indicators)
      .Field("skinPageContent", &C::skinPageContent)
      .Field("pageView", &C::pageView)
      .Field("btnBack", &C::btnBack);
  engine::ButtonHandlers::Register("BrevoStoreComponent.DiamondGetSkinClicked", &C::DiamondGetSkinClicked);
  engine::ButtonHandlers::Register("BrevoStoreComponent.WatchAdsGetDiamondsClicked", &C::WatchAdsGetDiamondsClicked);
  engine::ButtonHandlers::Register("BrevoStoreComponent.CloseClicked", &C::CloseClicked);
}

void BrevoStoreComponent::CreateAndPop() {
  auto* dlg = dialog_parts::Instantiate<BrevoStoreComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "BrevoStoreComponent");
  if (dlg == nullptr) return;
  // A dialog that failed to build has not reached DialogManager yet, and Close would ignore it for
  // lack of a stack entry, so it is destroyed directly.
  if (!dlg->InitWith()) {
    engine::DestroyImmediate(dlg->gameObject());
    return;
  }
  dlg->Popup();
}

bool BrevoStoreComponent::InitWith() {
  const std::vector<SkinConfig>& skins = ConfigMan::Instance()->skinConfigs;
  engine::GameObject* content = skinPageContent.Get();
  // PageSkinCount divides below, so zero must be refused here; an empty skin table would give no
  // pages and leave front() without an element.
  if (skins.empty() || content == nullptr || PageSkinCount <= 0) {
    engine::Log::Error("BrevoStoreComponent nothing to show, skins:{} content:{}", skins.size(), content != nullptr);
    return false;
  }
  const std::size_t perPage = static_cast<std::size_t>(PageSkinCount);
  // Division rounded up: 20 skins at 9 per page give (20 + 8) / 9 = 3 pages.
  const std::size_t pages = (skins.size() + perPage - 1) / perPage;
  const std::string path = AppState::Instance()->GamePrefix + BrevoSkinPageComponent::TEMPLATE;
  for (std::size_t i = 0; i < pages; ++i) {
    engine::GameObject* page = engine::Resources::Instantiate(path, content->transform());
    BrevoSkinPageComponent* comp = page ? page->GetComponent<BrevoSkinPageComponent>() : nullptr;
    if (comp == nullptr) {
      engine::Log::Error("BrevoStoreComponent no page in {}", path);
      if (page) engine::DestroyImmediate(page);
      return false;
    }
    const auto first = skins.begin() + static_cast<std::ptrdiff_t>(i * perPage);
    // The end is clipped for a short last page: with 20 skins, page 2 runs from 18 to min(20, 27)
    // = 20 and holds two.
    const auto last = skins.begin() + static_cast<std::ptrdiff_t>(std::min(skins.size(), (i + 1) * perPage));
    comp->InitWith(std::vector<SkinConfig>(first, last));
    // Centres the row of pages on the content: three pages lie at -700, 0 and 700, two at -350 and
    // 350.
    const float x = (static_cast<float>(i) - static_cast<float>(pages - 1) / 2.0f) * PAGE_WIDTH;
    engine::RectTransform::Of(page)->SetAnchoredPosition({x, 0.0f});
    page->transform()->SetLocalScale(glm::vec3(1.0f));
    skinPageViews.emplace_back(page);
  }
  // The current page has to be set before the two updates, which read the index and the page
  // handle.
  currentPageIndex = 0;
  currentSkinPageView = skinPageViews.front();
  UpdateIndicators();
  OnUpdateBottomButton();
  return true;
}

// The empty Params carry no key, so DialogManager opens the dialog with its bounce.
void BrevoStoreComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void BrevoStoreComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

void BrevoStoreComponent::Start() {
  // The callback holds a bare this, which is why OnDestroy takes it off the page view again.
  if (PageView* pv = pageView.Get()) pv->OnPageChanged = [this](int index) { OnPageChanged(index); };
  events_.Listen(Constant::UpdateDiamonds, TTListenerSelector(this, &BrevoStoreComponent::OnUpdateDiamonds));
  events_.Listen(Constant::UpdateSkin, TTListenerSelector(this, &BrevoStoreComponent::OnUpdateSkin));
  // Picks up changes made since InitWith, when no listener was in place yet.
  OnUpdateBottomButton();
  UpdateCurrentSkin();
}

void BrevoStoreComponent::OnDestroy() {
  Kill(freeDiamondSequence);
  Kill(randomSequence);
  if (PageView* pv = pageView.Get()) pv->OnPageChanged = nullptr;
}

void BrevoStoreComponent::OnUpdateDiamonds(const TTEvent&) { OnUpdateBottomButton(); }

void BrevoStoreComponent::OnUpdateSkin(const TTEvent&) { UpdateCurrentSkin(); }

// Null when the page object is gone or lacks its component. OnUpdateBottomButton then treats the
// page as fully owned, and a click on the unlock does nothing.
BrevoSkinPageComponent* BrevoStoreComponent::CurrentPage() const {
  engine::GameObject* page = currentSkinPageView.Get();
  return page ? page->GetComponent<BrevoSkinPageComponent>() : nullptr;
}

void BrevoStoreComponent::OnPageChanged(int index) {
  // An index outside the pages is ignored and the previous page stays current.
  if (index < 0 || index >= static_cast<int>(skinPageViews.size())) return;
  currentPageIndex = index;
  currentSkinPageView = skinPageViews[static_cast<std::size_t>(index)];
  UpdateIndicators();
  OnUpdateBottomButton();
}

void BrevoStoreComponent::UpdateIndicators() {
  for (std::size_t i = 0; i < indicators.size(); ++i) {
    // Dots beyond the number of pages match no index and are switched off too.
    dialog_parts::SetActive(indicators[i], static_cast<std::int32_t>(i) == currentPageIndex);
  }
}

void BrevoStoreComponent::UpdateCurrentSkin() {
  engine::Image* image = spCurrentSkin.Get();
  if (image == nullptr) return;
  const SkinConfig cfg = ConfigMan::Instance()->GetSkinConfig(PlayerMan::Instance()->GetCurrentSkinId());
  Utils::SetSpriteFrame(image, "SkinsUI", cfg.image);
}

// One round takes four steps of 0.2 s, 0.8 s in all, and ends at scale 1 so that rounds join
// without a jump. The caller keeps the sequence to stop it later; a null node gives a null
// sequence, which Kill accepts.
engine::SequencePtr BrevoStoreComponent::StartPulse(engine::GameObject* node) {
  if (node == nullptr) return nullptr;
  engine::Transform* t = node->transform();
  engine::SequencePtr seq = engine::Tweens::NewSequence();
  for (float s : {1.05f, 1.0f, 0.95f, 1.0f}) seq->Append(engine::Tweens::Scale(t, s, PULSE_STEP));
  seq->SetLoops(-1);
  seq->SetTarget(node);
  return seq;
}

void BrevoStoreComponent::OnUpdateBottomButton() {
  StoreMan* store = StoreMan::Instance();
  GameMan* game = GameMan::Instance();
  const BrevoSkinPageComponent* page = CurrentPage();
  const bool pageOwned = page == nullptr || game->IsSkinAllUnlocked(page->skinConfigs);
  // The comparison is strict: at a cost of 1500, a balance of 1499 blocks the unlock and exactly
  // 1500 allows it.
  const bool blocked = PlayerMan::Instance()->GetDiamonds() < store->GetRandomCostDiamonds() || pageOwned;
  if (blocked) {
    SetPressable(btnRandomUnlock, false);
    // A pulse can be stopped in mid-step, so the scale is set back to 1 after the kill.
    Kill(randomSequence);
    SetScaleOne(ndRandomUnlock);
    Kill(freeDiamondSequence);
    freeDiamondSequence = StartPulse(ndFreeDiamonds.Get());
    // Looks at the whole table, not the page: with this page owned but a locked skin on another,
    // the button is off yet keeps its normal face.
    const bool allOwned = game->IsSkinAllUnlocked(ConfigMan::Instance()->skinConfigs);
    dialog_parts::SetActive(ndRandomUnlockNormal, !allOwned);
    dialog_parts::SetActive(ndRandomUnlockAllUnlocked, allOwned);
  } else {
    // A diamond change while the hops run must not open the button for a second unlock.
    SetPressable(btnRandomUnlock, !randomAnimating_);
    Kill(randomSequence);
    if (randomAnimating_) {
      SetScaleOne(ndRandomUnlock);
    } else {
      randomSequence = StartPulse(ndRandomUnlock.Get());
    }
    Kill(freeDiamondSequence);
    SetScaleOne(ndFreeDiamonds);
    dialog_parts::SetActive(ndFreeDiamonds, true);
    dialog_parts::SetActive(ndRandomUnlockNormal, true);
    dialog_parts::SetActive(ndRandomUnlockAllUnlocked, false);
  }
  dialog_parts::SetText(lbGetSkinDiamonds, std::to_string(store->GetRandomCostDiamonds()));
  dialog_parts::SetText(lbFreeDiamonds, std::to_string(store->GetWatchAdsDiamonds()));
}

// Dragging is held off during the hops so that the page being animated stays the current one.
void BrevoStoreComponent::SetScrolling(bool on) {
  if (PageView* pv = pageView.Get()) {
    if (engine::ScrollView* view = pv->rect.Get()) view->horizontal = on;
  }
}

void BrevoStoreComponent::DiamondGetSkinClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  BrevoSkinPageComponent* page = CurrentPage();
  if (randomAnimating_ || page == nullptr) return;
  // The button is off while this cannot be afforded; a click that slips through takes nothing.
  if (PlayerMan::Instance()->GetDiamonds() < StoreMan::Instance()->GetRandomCostDiamonds()) return;
  // Draws from the current page only. Without a result the method leaves before it has locked
  // anything.
  const std::optional<SkinConfig> chosen = GameMan::Instance()->GetRandomSkinCfg(page->skinConfigs);
  if (!chosen) return;
  SetScrolling(false);
  // Set before the animation starts, because its callback is what clears the flag.
  randomAnimating_ = true;
  SetPressable(btnRandomUnlock, false);
  SetPressable(btnWatchAds, false);
  SetPressable(btnBack, false);
  // Only paused here; the next OnUpdateBottomButton kills it and starts a new one if the unlock is
  // still open.
  if (randomSequence) randomSequence->Pause();
  SetScaleOne(ndRandomUnlock);
  // The animation can outlast the dialog, so the callback holds a handle and does nothing once the
  // store is gone.
  engine::Handle<BrevoStoreComponent> self(this);
  page->ShowRandomSkinAnim(*chosen, [self](const SkinConfig& config) {
    if (BrevoStoreComponent* store = self.Get()) store->OnGetSkinCallback(config);
  });
}

void BrevoStoreComponent::OnGetSkinCallback(const SkinConfig& config) {
  SetScrolling(true);
  // Must be cleared before OnUpdateBottomButton, which keeps the unlock button off while the flag
  // is set.
  randomAnimating_ = false;
  SetPressable(btnRandomUnlock, true);
  SetPressable(btnWatchAds, true);
  SetPressable(btnBack, true);
  // Ownership is recorded before the refresh, so a page whose last locked skin was just won counts
  // as owned.
  GameMan::Instance()->OnRandomSkinOwned(config);
  OnUpdateBottomButton();
  UpdateCurrentSkin();
  // The delayed call keeps its own sprite reference, since config need not outlive this callback.
  const SpriteRef ref = config.GetSprite();
  engine::SequencePtr later = engine::Tweens::DelayedCall(REWARD_DELAY, [ref] {
    GetItemComponent::CreateAndPop(Utils::GetSpriteFrame(ref.atlas, ref.name, true), "+1", [](bool) {});
  });
  later->SetTarget(gameObject());
}

void BrevoStoreComponent::WatchAdsGetDiamondsClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // No callback is passed; this dialog learns of new diamonds through the UpdateDiamonds event.
  StoreMan::Instance()->CheckAndShowRewardVideo(REWARD_NAME);
}

void BrevoStoreComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // DialogManager destroys the dialog at once, so nothing may touch this component afterwards.
  Close();
}

}  // namespace brevo

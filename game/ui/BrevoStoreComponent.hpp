#pragma once
// The skin store ("Prefabs/SkinView"): every skin on pages of nine that a finger drags between,
// the skin in use, a random unlock of a locked skin of the current page for 1500 diamonds and
// a video for 500 diamonds. The random unlock pulses when it can be used, the video button when
// it cannot. Closed with its back button only.
//
//   BrevoStoreComponent::CreateAndPop();
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/Sequence.hpp"
#include "game/data/ConfigRecords.hpp"
#include "game/frame/TTEventSubscription.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace brevo {

class BrevoSkinPageComponent;
class PageView;

class BrevoStoreComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/SkinView";
  static constexpr const char* RANDOM_BUTTON = "btnRandomUnlock";
  static constexpr const char* WATCH_BUTTON = "btnStoreWatch";
  static constexpr const char* BACK_BUTTON = "btnStoreBack";
  static constexpr const char* REWARD_NAME = "skin_store";
  static constexpr float PAGE_WIDTH = 700.0f;
  static constexpr float PULSE_STEP = 0.2f;
  static constexpr float REWARD_DELAY = 0.2f;  // from the landing of the hops to the reward popup

  // Without a template, or without any skin record, the miss is logged and nothing opens.
  static void CreateAndPop();
  // The component type "BrevoStoreComponent" and its button handlers; calling again is harmless.
  static void Register();

  // From the template.
  std::int32_t PageSkinCount = 9;
  engine::Handle<engine::Image> spCurrentSkin;
  engine::Handle<engine::Text> lbGetSkinDiamonds;
  engine::Handle<engine::Text> lbFreeDiamonds;
  engine::Handle<engine::Button> btnRandomUnlock;
  engine::Handle<engine::Button> btnWatchAds;
  engine::Handle<engine::GameObject> ndRandomUnlock;
  engine::Handle<engine::GameObject> ndFreeDiamonds;
  engine::Handle<engine::GameObject> ndRandomUnlockNormal;
  engine::Handle<engine::GameObject> ndRandomUnlockAllUnlocked;
  engine::Handle<engine::GameObject> currentSkinPageView;
  std::vector<engine::Handle<engine::GameObject>> indicators;
  std::vector<engine::Handle<engine::GameObject>> skinPageViews;
  engine::Handle<engine::GameObject> skinPageContent;
  std::int32_t currentPageIndex = 0;
  engine::Handle<PageView> pageView;
  engine::Handle<engine::Button> btnBack;
  engine::SequencePtr freeDiamondSequence;
  engine::SequencePtr randomSequence;

  // Builds the pages from every skin record; false (logged) when there is nothing to show.
  bool InitWith();
  void Popup();
  void Close();

  // Button handlers: the button sound first.
  void DiamondGetSkinClicked();
  void WatchAdsGetDiamondsClicked();
  void CloseClicked();

  void OnPageChanged(int index);
  void OnUpdateBottomButton();

  engine::GameObject* GetCurrentSkinPageView() const { return currentSkinPageView.Get(); }
  PageView* GetCurrentPageView() const { return pageView.Get(); }
  BrevoSkinPageComponent* CurrentPage() const;
  bool randomAnimating() const { return randomAnimating_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnUpdateDiamonds(const TTEvent& e);
  void OnUpdateSkin(const TTEvent& e);
  void OnGetSkinCallback(const SkinConfig& config);
  void UpdateIndicators();
  void UpdateCurrentSkin();
  void SetScrolling(bool on);
  engine::SequencePtr StartPulse(engine::GameObject* node);

  TTEventSubscription events_;
  bool randomAnimating_ = false;
};

}  // namespace brevo

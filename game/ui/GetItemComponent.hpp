#pragma once
// The reward popup ("Prefabs/GetItemView": a picture, the amount, an ok and a close button) and
// the video offer ("Prefabs/BoxView": a picture, a description, a watch button and a close
// button). Both keep the bottom banner up while they are open. The creator hears back once, after
// the dialog has closed: endAction(false) for a plain popup or an offer closed without a video,
// endAction(true) after a watched video.
//
//   GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "diamond_2"), "+500",
//                                  [](bool) { /* credit */ });
#include "engine/core/Object.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/ui/DialogParts.hpp"

#include <functional>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brevo {

class GetItemComponent : public BottomBannerDialog {
 public:
  using EndAction = std::function<void(bool)>;

  static constexpr const char* TEMPLATE = "Prefabs/GetItemView";
  static constexpr const char* WATCH_ADS_TEMPLATE = "Prefabs/BoxView";
  static constexpr const char* OK_BUTTON = "btnGetItemOk";
  static constexpr const char* CLOSE_BUTTON = "btnGetItemClose";
  static constexpr const char* WATCH_BUTTON = "btnBoxWatch";
  static constexpr const char* BOX_CLOSE_BUTTON = "btnBoxClose";
  static constexpr const char* GET_ITEMS_SOUND = "get_items";

  // The reward popup, the picture at its native size times spriteScale. Without the template the
  // miss is logged and endAction(false) runs at once, so the flow goes on.
  static void CreateAndPop(engine::SpritePtr sprite, const std::string& count, EndAction endAction,
                           float spriteScale = 1.0f);
  // The video offer; audioName is played instead of "get_items". Without the template: logged,
  // endAction(false).
  static void CreateAndPopWatchAds(engine::SpritePtr sprite, const std::string& desc, const std::string& buttonDesc,
                                   float spriteScale, const std::string& rewardName, EndAction endAction,
                                   const std::string& audioName);
  // The component type "GetItemComponent" and its button handlers; calling again is harmless.
  static void Register();

  // From the template.
  engine::Handle<engine::Text> itemCount;   // the amount or the description
  engine::Handle<engine::Image> itemImage;
  engine::Handle<engine::Text> buttonText;  // caption of the watch button (video offer only)
  engine::Handle<engine::Text> lblTitle;    // optional: "reward_title" is shown there
  engine::Handle<engine::Text> lblOk;       // optional: caption of the ok button, "claim_title"

  EndAction endAction;
  bool watched = false;
  std::string rewardName;  // the video's reward name (video offer only)

  void InitWith(engine::SpritePtr sprite, const std::string& count, EndAction action, float spriteScale = 1.0f);
  void InitWith(engine::SpritePtr sprite, const std::string& desc, const std::string& buttonDesc, float spriteScale,
                const std::string& name, const std::string& audioName, EndAction action);
  void Popup();
  // Closes the dialog (destroying this component), then endAction(watched).
  void Close();

  // Button handlers: the button sound first.
  void OkClicked();
  void CloseClicked();
  // Closes when the video was already watched; otherwise offers it and closes once it was watched.
  // An unwatched or unavailable video leaves the offer open.
  void OnWatchAdsClicked();

 private:
  void ShowItem(engine::SpritePtr sprite, const std::string& text, float spriteScale);
};

}  // namespace brevo

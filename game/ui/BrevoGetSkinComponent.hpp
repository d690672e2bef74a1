#pragma once
// The skin-unlock dialog ("Prefabs/SkinUnlock"), opened by the result view when the progress
// towards the waiting skin is full: the player takes that skin by watching a video, or lets it
// go. Either way the dialog closes and then the creator's close action runs.
//
//   BrevoGetSkinComponent::CreateAndPop([] { /* on to the next level */ });
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <functional>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brevo {

class BrevoGetSkinComponent : public engine::Component {
 public:
  using CloseAction = std::function<void()>;

  static constexpr const char* TEMPLATE = "Prefabs/SkinUnlock";
  static constexpr const char* WATCH_BUTTON = "btnSkinUnlockWatch";
  static constexpr const char* CLOSE_BUTTON = "btnNoThanks";
  static constexpr const char* REWARD_NAME = "watch_get_skins";

  // Without the template the miss is logged and closeAction runs at once, as letting it go would.
  static void CreateAndPop(CloseAction closeAction);
  // The component type "BrevoGetSkinComponent" and its button handlers; calling again is harmless.
  static void Register();

  // From the template.
  engine::Handle<engine::Image> skin;
  engine::Handle<engine::Text> lblNoThanks;  // optional: caption of the give-up button

  CloseAction closeAction;

  // Keeps closeAction and shows the waiting skin's picture.
  void Init(CloseAction action);
  void Popup();
  // Closes the dialog (destroying this component), then closeAction.
  void Close();

  // Button handlers: the button sound first.
  // A watched video makes the waiting skin owned and in use, clears the skin progress, shows the
  // reward and closes once that is dismissed; an unwatched one changes nothing.
  void WatchAdsClicked();
  void CloseClicked();
};

}  // namespace brevo

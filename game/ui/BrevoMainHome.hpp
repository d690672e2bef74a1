#pragma once
// The home view, main view of the scene "Brevo_MenuScene": start goes to the game scene, skin
// opens the skin store and, with the app's --debug only, clear deletes every stored value. The
// bottom banner is up while the view lives; leaving the scene takes it down, forgets the tracked
// sounds and closes every dialog, as every scene's main view does.
//
// Pitfall: clear wipes the store, not the profile the game holds in memory; the next change of
// the profile writes that back. Restart after clearing to start as a first install.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace brevo {

class BrevoMainHome : public engine::Component {
 public:
  static constexpr const char* BANNER_PLACE = "bottom";
  // The background grows on a tablet's squarer screen, so no edge shows.
  static constexpr float PAD_BG_SCALE = 1.2f;

  // The component type "BrevoMainHome" (field "bg") and its handlers "BrevoMainHome.StartClicked",
  // ".SkinClicked" and ".ClearClicked"; calling again is harmless.
  static void Register();

  engine::Handle<engine::GameObject> bg;

  void Start() override;
  void OnDestroy() override;

  // Handlers: the button sound first.
  void StartClicked();
  void SkinClicked();
  // Without --debug the store is kept and the refusal logged.
  void ClearClicked();
};

}  // namespace brevo

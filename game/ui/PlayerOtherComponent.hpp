#pragma once
// A button that switches to one of the family's promoted games: the least played of the highest
// priority (AppsMan::GetRandomPromCfg, other than excludeAppName) is selected and the loading
// screen starts it. "ZPlayOther" names the game left out.
#include "engine/core/Component.hpp"
#include "game/frame/AppName.hpp"

namespace brevo {

class PlayerOtherComponent : public engine::Component {
 public:
  // The component type "PlayerOtherComponent" (field "excludeAppName", the enumeration's value)
  // and its handler "PlayerOtherComponent.PlayOtherClicked"; calling again is harmless.
  static void Register();

  AppName excludeAppName = AppName::None;

  void PlayOtherClicked();
};

}  // namespace brevo

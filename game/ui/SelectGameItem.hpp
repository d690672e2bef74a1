#pragma once
// One game of the family in the game selection: this game's entry starts it (selected, then the
// loading screen, as a launch from the shell does); any other game is not part of this build, so
// its entry opens that game's store page.
#include "engine/core/Component.hpp"
#include "game/frame/AppName.hpp"

#include <string>

namespace brevo {

class SelectGameItem : public engine::Component {
 public:
  static constexpr const char* PACKAGE_PREFIX = "com.kelvaro.";

  // The component type "SelectGameItem" (field "appName", the enumeration's value) and its
  // handler "SelectGameItem.OnClicked"; calling again is harmless.
  static void Register();
  // The store package of a game of the family: "com.kelvaro." + its name in lower case (the name,
  // not the resource prefix, which differs for one game).
  static std::string PackageName(AppName app);

  AppName appName = AppName::Brevo;

  // The button sound first.
  void OnClicked();
};

}  // namespace brevo

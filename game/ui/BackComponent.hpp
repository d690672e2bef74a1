#pragma once
// The handler of a plain back button, bound in an object template as
// "onClick": "BackComponent.OnBackClicked": the button sound, normal time scale, then the scene
// "SelectScene". It leaves the dialog stack alone; the leaving scene's view closes its dialogs.
#include "engine/core/Component.hpp"

namespace brevo {

class BackComponent : public engine::Component {
 public:
  static constexpr const char* SELECT_SCENE = "SelectScene";

  // The component type "BackComponent" and its handler "BackComponent.OnBackClicked"; calling
  // again is harmless.
  static void Register();

  void OnBackClicked();
};

}  // namespace brevo

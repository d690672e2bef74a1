#pragma once
// One cell of the skin store: the skin's picture when it is owned, a lock when it is not, and a
// highlight frame on the skin in use. Tapping an owned cell puts that skin in use; the cells
// follow "UpdateSkin", so the frame moves on every page at once.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"
#include "game/frame/TTEventSubscription.hpp"

#include <functional>
#include <optional>

namespace engine {
class Image;
}

namespace brevo {

class BrevoSkinItemComponent : public engine::Component {
 public:
  // The component type "BrevoSkinItemComponent" and its button handler; calling again is harmless.
  static void Register();

  // From the cell template.
  engine::Handle<engine::Image> spSelect;
  engine::Handle<engine::Image> spSkin;
  engine::Handle<engine::Image> spLock;

  std::optional<SkinConfig> skinConfig;
  int itemIndex = 0;

  void Init(const SkinConfig& config, int idx);
  void Refresh();
  bool IsOwned() const;
  // Button handler: the button sound; an owned skin goes in use, a locked cell does nothing.
  void SkinClicked();
  void HideSelect();
  // Shows the frame, and after delayTime hides it and calls callback.
  void ShowSelectAnim(float delayTime, std::function<void()> callback);
  // Frame on and the cell refreshed: the end of the random unlock.
  void ShowSelectedAnim();

  void Start() override;

 private:
  void OnUpdateSkin(const TTEvent& e);
  TTEventSubscription events_;
};

}  // namespace brevo

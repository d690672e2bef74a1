#pragma once
// The promoted-game icon: shows one of the family's games (AppsMan::GetRandomPromCfg) and picks
// another every 3 seconds of game time; a tap selects that game and loads the loading screen,
// which starts it. With cross promotion off (AppsMan::crossOpened, the default) the icon hides
// itself on its first frame and does nothing more.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/services/PromCfg.hpp"

#include <optional>

namespace engine {
class Image;
}

namespace brevo {

class ImportComponent : public engine::Component {
 public:
  static constexpr float CHANGE_SECONDS = 3.0f;
  // The promotion icons live in the atlas "UI" of the resource root, shared by the family.
  static constexpr const char* ICON_ATLAS = "UI";

  // The component type "ImportComponent" (field "icon") and its handler
  // "ImportComponent.ClickIcon"; calling again is harmless.
  static void Register();

  engine::Handle<engine::Image> icon;

  void Start() override;
  void Update() override;

  void Stop() { stopped_ = true; }
  // The button sound, every tween killed, the shown game selected, the loading screen loaded and
  // "CrossClicked" sent with that game's prefix.
  void ClickIcon();

  // The game shown; none before the first pick (or when cross promotion is off).
  const std::optional<PromCfg>& currentCfg() const { return currentCfg_; }
  float deltaTime() const { return deltaTime_; }

 private:
  void PickIcon();

  float deltaTime_ = 0.0f;
  float lastChangeTime_ = 0.0f;
  std::optional<PromCfg> currentCfg_;
  bool stopped_ = false;
};

}  // namespace brevo

#pragma once
// The one place that shows and removes modal dialogs. Open dialogs form a stack; a single
// full-screen tinted overlay ("OverLay") lies directly under the topmost dialog, so everything
// below it is dimmed and cannot be touched. Dialogs and the overlay live under the scene's
// user-interface root "Canvas" and go with the scene; every scene's main view calls CloseAll when
// it is destroyed. Every opening and closing is announced on the event bus as "DialogPoped" and
// "DialogClosed" (AppConstant), without data.
//
//   DialogManager::Instance()->Popup(view, DialogManager::Params{{"blueColor", "true"}});
//   ...
//   DialogManager::Instance()->Close(view);  // destroys it at once
#include "engine/core/Object.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
}

namespace brevo {

class DialogManager : public PersistentSingleton<DialogManager> {
 public:
  // Popup parameters: only the presence of a key matters (the game stores "true").
  using Params = std::map<std::string, std::string>;

  static constexpr const char* WITHOUT_ANIM = "withoutAnim";
  static constexpr const char* DARK_COLOR = "darkColor";
  static constexpr const char* BLUE_COLOR = "blueColor";
  static constexpr const char* OVERLAY_NAME = "OverLay";
  static constexpr const char* CANVAS_NAME = "Canvas";
  // The overlay's image: the sprite "white" of the atlas "UI" (GamePrefix + "UI"), sliced.
  static constexpr const char* OVERLAY_ATLAS = "UI";
  static constexpr const char* OVERLAY_SPRITE = "white";
  // The overlay's size on the canvas's reference; on other shapes it grows with the canvas, so it
  // always covers the window.
  static constexpr glm::vec2 OVERLAY_SIZE{1100.0f, 1865.0f};

  // Black at 80 %: every new overlay starts with it.
  static constexpr glm::vec4 layerNormalColor{0.0f, 0.0f, 0.0f, 0.8f};
  // [79, 98, 210] at 80 %: "blueColor".
  static constexpr glm::vec4 layerBlueColor{0.30980393f, 0.38431373f, 0.8235294f, 0.8f};
  // [100, 56, 175] at 60 %: "darkColor".
  static constexpr glm::vec4 layerDarkColor{0.39215687f, 0.21960784f, 0.6862745f, 0.6f};

  // The opening bounce: from 0.8 through three elastic-out scale steps (0.2 s in all).
  static constexpr float BOUNCE_START_SCALE = 0.8f;
  struct BounceStep {
    float scale;
    float seconds;
  };
  static constexpr BounceStep BOUNCE_STEPS[3] = {{1.05f, 0.066f}, {0.98f, 0.05f}, {1.0f, 0.084f}};

  // Shows dlg on top. With no parameters (std::nullopt) or without a recognised key the dialog
  // bounces open; "withoutAnim" shows it at once and leaves the overlay's colour; "darkColor" and
  // "blueColor" tint the overlay and show the dialog at once. Tested in that order.
  void Popup(engine::GameObject* dlg, const std::optional<Params>& param = std::nullopt);
  // Takes dlg off the stack and destroys it at once; nothing happens when it is not on the stack.
  // Closing the last dialog destroys the overlay at the end of the frame.
  void Close(engine::GameObject* dlg);
  // Closes the topmost dialog until none is left, each with its own "DialogClosed".
  void CloseAll();
  bool HasDialog();
  // Whether dlg is the topmost dialog (false when no dialog is open).
  bool IsTopestDialog(const engine::GameObject* dlg);

  // Puts obj under the scene's "Canvas" at anchored position zero and scale one; without a
  // "Canvas" the miss is logged with obj's name and obj stays where it is. False then.
  bool AttachScene(engine::GameObject* obj);

  // The overlay while a dialog is open (nullptr otherwise) and the open dialogs, bottom first.
  engine::GameObject* overLay() const { return overLay_.Get(); }
  std::vector<engine::GameObject*> dialogs();

  // Escape (a phone's back key) presses the topmost dialog's way out, the first showing button
  // whose name ends in "Close", "Back" or "Resume" (so Escape both opens and ends the pause), as
  // a tap would; a dialog without one stays. The press is used up: the game behind never sees it.
  static constexpr const char* WAY_OUT_ENDINGS[] = {"Close", "Back", "Resume"};
  engine::Button* WayOut(engine::GameObject* dlg) const;
  void Update() override;

 private:
  void CreateOverlay();
  void ShowDialogAnim(engine::GameObject* dlg);
  void SetOverlayColor(const glm::vec4& color);
  // Puts the overlay, then the topmost dialog, last among their siblings.
  void RaiseOverlayUnderTop();
  // Drops entries whose dialog was destroyed without Close (its scene went away unclosed).
  void DropDeadDialogs();
  void DestroyOverlay();
  // The reference size of the canvas obj is attached to.
  static glm::vec2 ReferenceSize(const engine::GameObject* attached);
  // A dialog stretched over the canvas keeps to the reference width.
  static void KeepToPortrait(engine::GameObject* dlg);

  engine::Handle<engine::GameObject> overLay_;
  std::vector<engine::Handle<engine::GameObject>> dialogStack_;
};

}  // namespace brevo

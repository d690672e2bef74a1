#pragma once
// Routes touches to the user interface, right after the engine reads input each frame.
//
// A touch that begins over a raycast target belongs to the UI until it ends: the topmost target
// under it (over every canvas, highest sorting order first) is pressed. A button is clicked when
// the same touch is released over the same button; a touch that moves more than DRAG_THRESHOLD
// pixels inside a scroll view drags the view instead and clicks nothing. Game code that steers by
// touches asks IsPointerOverUi first, so a press on a button never steers.
#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class GameObject;
class Graphic;
class ScrollView;
class Selectable;

class UiInput : public EngineService, public FrameSystem {
 public:
  static constexpr float DRAG_THRESHOLD = 10.0f;  // pixels

  UiInput();
  ~UiInput() override;
  static UiInput& Get() { return Engine::Get().Service<UiInput>(); }

  // Whether the touch began on (and so belongs to) a UI control.
  static bool IsPointerOverUi(const Touch& touch);
  // Whether a screen point (pixels, origin top-left) lies on a raycast target right now.
  static bool IsPointerOverUi(glm::vec2 screen);
  // The topmost raycast target at a screen point over all canvases, or nullptr.
  static Graphic* RaycastAll(glm::vec2 screen);

  void Run(Stage stage, float dt) override;

 private:
  struct Pointer {
    int fingerId = 0;
    glm::vec2 start{0.0f};
    bool overUi = false;
    bool dragging = false;
    bool done = false;  // ended this frame; answered for the rest of it, then dropped
    Handle<Selectable> selectable;
    Handle<ScrollView> scroll;
  };
  Pointer* Find(int fingerId);
  void Began(const Touch& t);
  void Moved(Pointer& p, const Touch& t);
  void Ended(Pointer& p, const Touch& t);

  std::vector<Pointer> pointers_;
};

}  // namespace engine

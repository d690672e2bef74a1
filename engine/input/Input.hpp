#pragma once
// Touches of the current frame: from the mouse (touch 0 while a button is held), from SDL finger
// events, or injected by tests and the bot. Each frame reports every touch that is down or ended in
// it, with its index, pixel position (origin top-left, y down) and phase.
#include "engine/core/Engine.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// The keys the game reads; every other key is ignored. A phone has none of them but Back, which
// its platform layer reports as Escape.
enum class Key { Escape, Left, Right, A, D, F3, F11 };

class Input : public EngineService, public FrameSystem {
 public:
  Input();
  ~Input() override;

  static Input& Get() { return Engine::Get().Service<Input>(); }

  static int touchCount() { return static_cast<int>(Get().touches_.size()); }
  static Touch GetTouch(int index) { return Get().touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  // While something covers the whole game (a full-screen advert), the game and its interface get
  // no touches: fingers already down are reported cancelled once, then nothing until the capture
  // ends. The one who captured reads every finger through allTouches(). Takes effect next frame.
  void SetCaptured(bool captured);
  bool captured() const { return captured_; }
  const std::vector<Touch>& allTouches() const { return captured_ ? all_ : touches_; }

  // Feeds a platform event (mouse, finger, window size for finger coordinates).
  void HandleEvent(const SDL_Event& e);
  void SetScreenSize(int width, int height);

  // Tests and the bot: a finger going down, moving and lifting, reported from the next frame on.
  void InjectDown(int fingerId, glm::vec2 position);
  void InjectMove(int fingerId, glm::vec2 position);
  void InjectUp(int fingerId, glm::vec2 position);
  void InjectCancel(int fingerId);

  // Keys, frame by frame like fingers: held, went down this frame (repeats of a held key do not
  // count), came up this frame. While the game is captured (a full-screen advert) it reads no
  // keys, as it reads no touches.
  bool GetKey(Key key) const { return !captured_ && Has(held_, key); }
  bool GetKeyDown(Key key) const { return !captured_ && Has(down_, key); }
  bool GetKeyUp(Key key) const { return !captured_ && Has(up_, key); }
  // GetKeyDown, and the press is used up: nobody else sees it this frame (one Escape closes one
  // dialog, not the dialog and then the game behind it).
  bool TakeKeyDown(Key key) {
    if (!GetKeyDown(key)) return false;
    down_ &= ~Bit(key);
    return true;
  }
  void InjectKey(Key key, bool pressed) { keyQueue_.push_back({key, pressed}); }

  // What a frame takes in, in arrival order, before it becomes touches and keys.
  struct TouchEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int fingerId = 0;
    glm::vec2 position{0.0f};
  };
  struct KeyEvent {
    Key key = Key::Escape;
    bool pressed = false;
  };
  // Recording and replay: the tap sees each frame's events before they are applied and may
  // replace them (a replay puts the recorded ones in place of whatever arrived). Empty: none.
  using Tap = std::function<void(std::vector<TouchEvent>& touches, std::vector<KeyEvent>& keys)>;
  void SetTap(Tap tap) { tap_ = std::move(tap); }

  void Run(Stage stage, float dt) override;

 private:
  using Raw = TouchEvent::Kind;
  using RawEvent = TouchEvent;
  struct Finger {
    int fingerId;
    glm::vec2 position;
    glm::vec2 lastReported;
    bool began;   // went down since the last frame
    bool moved;   // moved since the last frame
    bool ended;   // lifted since the last frame
    bool canceled;
  };
  void Queue(Raw kind, int fingerId, glm::vec2 pos) { queue_.push_back({kind, fingerId, pos}); }
  static unsigned Bit(Key key) { return 1u << static_cast<unsigned>(key); }
  static bool Has(unsigned set, Key key) { return (set & Bit(key)) != 0; }
  std::vector<KeyEvent> keyQueue_;
  Tap tap_;
  unsigned held_ = 0;
  unsigned down_ = 0;
  unsigned up_ = 0;
  Finger* FindFinger(int fingerId);

  std::vector<RawEvent> queue_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<Touch> all_;  // every finger, while captured
  bool captured_ = false;
  bool cancelOnCapture_ = false;
  bool mouseDown_ = false;
  int screenW_ = 540;
  int screenH_ = 960;
};

}  // namespace engine

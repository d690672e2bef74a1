/*
 * Turns device events into the touches and keys of one frame. HandleEvent and the Inject calls
 * only queue; nothing a reader sees changes until Run, which the engine calls in its Input stage.
 * Run lets the tap look at or replace both queues, applies them to the lasting state (held_ and
 * fingers_), then rebuilds touches_ from the fingers. While captured, the touches are moved to
 * all_ and the game's list is left empty, apart from one frame of cancellations.
 */
#include "engine/input/Input.hpp"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {
namespace {
// SDL fingers are numbered from 1, so 0 cannot clash with them.
constexpr int MOUSE_FINGER = 0;
}

Input::Input() { Engine::Get().AddSystem(Stage::Input, this, SystemOrder::READ_DEVICES); }
Input::~Input() {
  // TryGet, since the engine may already be gone when this service is destroyed.
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
}

void Input::SetScreenSize(int width, int height) {
  screenW_ = width;
  screenH_ = height;
}

namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_F3: return Key::F3;
    case SDLK_F11: return Key::F11;
    default: return std::nullopt;
  }
}

}  // namespace

void Input::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key sends repeated key-downs; they are dropped here and so never reach the queue or
      // a recording.
      if (e.key.repeat != 0) return;
      if (const std::optional<Key> key = KeyOf(e.key.keysym.sym)) InjectKey(*key, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event; taking both would make two fingers of one.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      mouseDown_ = true;
      Queue(Raw::Down, MOUSE_FINGER, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      Queue(Raw::Move, MOUSE_FINGER, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
      mouseDown_ = false;
      Queue(Raw::Up, MOUSE_FINGER, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are normalised; fingers get ids after the mouse's.
      const glm::vec2 p{e.tfinger.x * static_cast<float>(screenW_), e.tfinger.y * static_cast<float>(screenH_)};
      // Folds SDL's wide ids into 1 to 1000: id 0 becomes 1, id 2005 becomes 6.
      const int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
      Queue(e.type == SDL_FINGERDOWN ? Raw::Down : e.type == SDL_FINGERUP ? Raw::Up : Raw::Move, id, p);
      break;
    }
    default: break;
  }
}

void Input::InjectDown(int fingerId, glm::vec2 position) { Queue(Raw::Down, fingerId, position); }
void Input::InjectMove(int fingerId, glm::vec2 position) { Queue(Raw::Move, fingerId, position); }
void Input::InjectUp(int fingerId, glm::vec2 position) { Queue(Raw::Up, fingerId, position); }
void Input::InjectCancel(int fingerId) { Queue(Raw::Cancel, fingerId, {}); }

Input::Finger* Input::FindFinger(int fingerId) {
  for (auto& f : fingers_) {
    if (f.fingerId == fingerId) return &f;
  }
  return nullptr;
}

void Input::Run(Stage, float) {
  // Runs before anything is applied, because a replay swaps the contents of both queues here.
  if (tap_) tap_(queue_, keyQueue_);
  // A key pressed and released between two frames still counts as one press.
  down_ = up_ = 0;
  for (const KeyEvent& k : keyQueue_) {
    if (k.pressed) {
      // Only a change from up to down counts. Down and up within one frame set both down_ and up_
      // and leave held_ clear.
      if (!Has(held_, k.key)) down_ |= Bit(k.key);
      held_ |= Bit(k.key);
    } else if (Has(held_, k.key)) {
      held_ &= ~Bit(k.key);
      up_ |= Bit(k.key);
    }
  }
  keyQueue_.clear();

  // Fingers that ended last frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended || f.canceled; });
  // These flags describe a single frame; a finger that merely rests must come out as Stationary.
  for (auto& f : fingers_) f.began = f.moved = false;

  for (const RawEvent& ev : queue_) {
    Finger* f = FindFinger(ev.fingerId);
    switch (ev.kind) {
      case Raw::Down:
        // A second Down for a finger still in the list is ignored, so an id has at most one entry.
        if (!f) fingers_.push_back({ev.fingerId, ev.position, ev.position, true, false, false, false});
        break;
      case Raw::Move:
        if (f && !f->ended) {
          // Several moves in a frame add up to one: the last position wins, and moved stays set
          // even if the finger returns to where it started.
          f->moved = f->moved || ev.position != f->position;
          f->position = ev.position;
        }
        break;
      case Raw::Up:
        if (f) {
          f->position = ev.position;
          f->ended = true;
        }
        break;
      case Raw::Cancel:
        if (f) f->canceled = true;
        break;
    }
  }
  queue_.clear();

  touches_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    // Measured from the position reported last frame, so moving from x 10 to 14 and then 19
    // between two frames gives 9.
    t.deltaPosition = f.began ? glm::vec2(0.0f) : f.position - f.lastReported;
    if (f.canceled) {
      t.phase = TouchPhase::Canceled;
    } else if (f.began) {
      // A finger that went down and up between two frames still reports its beginning first;
      // its end follows in the next frame.
      t.phase = TouchPhase::Began;
      // The end is taken back and queued again, so the finger survives the next clean-up and
      // reports Ended then. The queued Up passes the tap like any other event, so a recording
      // holds it in that next frame too.
      if (f.ended) {
        f.ended = false;
        queue_.push_back({Raw::Up, f.fingerId, f.position});
      }
    } else if (f.ended) {
      t.phase = TouchPhase::Ended;
    } else {
      t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.lastReported = f.position;
    touches_.push_back(t);
  }
  if (!captured_) return;
  // From here on the game sees only what is put back into touches_; the capturer reads all_.
  all_ = touches_;
  touches_.clear();
  if (!cancelOnCapture_) return;
  cancelOnCapture_ = false;
  for (Touch t : all_) {
    if (t.phase == TouchPhase::Began) continue;  // never seen by the game: nothing to take back
    t.phase = TouchPhase::Canceled;
    touches_.push_back(t);
  }
}

void Input::SetCaptured(bool captured) {
  if (captured == captured_) return;
  captured_ = captured;
  // Ending a capture also drops a cancellation that no Run has delivered yet.
  cancelOnCapture_ = captured;
  all_.clear();
}

}  // namespace engine

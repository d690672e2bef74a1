#pragma once
// The front door of the tween facility: making tweens and sequences, and controlling all of them.
// Every tween made here starts stepping at the next Animate stage of the current engine.
#include "engine/tween/PunchTween.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/ValueTween.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <type_traits>

namespace engine {

class Transform;
// Declared again here: whichever tween header is included first, these names exist by now.
class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;
template <class T>
class ValueTween;

class Tweens {
 public:
  // The generic tween: moves whatever getter returns to end through setter. The type follows
  // the getter (float, int, glm::vec2/3/4). With a target the tween dies with it, and neither
  // getter nor setter is called once it is gone: give one whenever they reach into an object.
  template <class Getter, class Setter>
  static TweenPtr To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> end,
                     float duration) {
    return To(nullptr, std::move(getter), std::move(setter), end, duration);
  }
  template <class Getter, class Setter>
  static TweenPtr To(Object* target, Getter getter, Setter setter,
                     std::decay_t<std::invoke_result_t<Getter&>> end, float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    std::function<T()> get(std::move(getter));
    std::function<void(T)> set(std::move(setter));
    if (!get || !set) return Refuse("To without a getter or a setter");
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    if (target) tween->SetTarget(target);
    return Register(tween);
  }

  static SequencePtr NewSequence();
  // Calls fn after seconds of game time (SetUpdate(true) on the result for the frame clock).
  static SequencePtr DelayedCall(float seconds, std::function<void()> fn);

  // Transform tweens; each dies with the transform's object.
  static TweenPtr Move(Transform* t, const glm::vec3& end, float duration);
  static TweenPtr MoveX(Transform* t, float end, float duration);
  static TweenPtr MoveY(Transform* t, float end, float duration);
  static TweenPtr MoveZ(Transform* t, float end, float duration);
  static TweenPtr LocalMove(Transform* t, const glm::vec3& end, float duration);
  static TweenPtr LocalMoveX(Transform* t, float end, float duration);
  static TweenPtr LocalMoveY(Transform* t, float end, float duration);
  static TweenPtr LocalMoveZ(Transform* t, float end, float duration);
  // Euler angles in degrees. FastBeyond360 turns through every degree asked for (spins).
  static TweenPtr Rotate(Transform* t, const glm::vec3& endDegrees, float duration,
                         RotateMode mode = RotateMode::Fast);
  static TweenPtr LocalRotate(Transform* t, const glm::vec3& endDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
  static TweenPtr Scale(Transform* t, const glm::vec3& end, float duration);
  static TweenPtr Scale(Transform* t, float end, float duration);
  // Springs the local scale by punch and back to where it was (see PunchTween).
  static TweenPtr PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

  // Control of every tween of the current engine. Each returns how many tweens it reached.
  static int KillAll(bool complete = false);
  // Every tween whose target is target, those inside sequences too.
  static int Kill(Object* target, bool complete = false);
  static int PauseAll();
  static int PlayAll();
  // Live tweens running on their own (a sequence counts once).
  static int ActiveCount();

  // Hands a tween made elsewhere (a UI tween type) to the current engine's manager.
  static TweenPtr Register(TweenPtr tween);

 private:
  // A tween that never plays, so callers always get a usable handle.
  static TweenPtr Refuse(const char* why);
  static bool Usable(const Transform* t);
  static TweenPtr AxisMove(Transform* t, int axis, bool local, float end, float duration);
  template <class T>
  static TweenPtr OnTransform(Transform* t, std::function<T()> get, std::function<void(T)> set, T end,
                              float duration) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
    tween->SetTarget(TargetOf(t));
    return Register(tween);
  }
  static Object* TargetOf(Transform* t);
};

}  // namespace engine

#pragma once
// Tweens: a value moved from a start to an end over a duration along an easing curve, stepped by
// the engine once a frame (after routines, before LateUpdate). This header is the one include for
// the whole facility: tweens, sequences, eases and the Tweens helpers.
//
//   #include "engine/tween/Tween.hpp"
//   using engine::Tweens;
//
//   // A dialog bounce: three elastic scale steps, one after the other.
//   auto bounce = Tweens::NewSequence();
//   bounce->Append(Tweens::Scale(dlg, {1.05f, 1.05f, 1}, 0.066f)->SetEase(engine::Ease::OutElastic))
//       .Append(Tweens::Scale(dlg, {0.98f, 0.98f, 1}, 0.05f)->SetEase(engine::Ease::OutElastic))
//       .Append(Tweens::Scale(dlg, {1, 1, 1}, 0.084f)->SetEase(engine::Ease::OutElastic));
//
//   // An image fill, on the generic float tween, dying with the image.
//   Tweens::To(image, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; },
//              0.2f, 0.8f);
//
//   // An endless pulse that ignores the time scale, stopped later through its handle.
//   engine::TweenPtr pulse = Tweens::Scale(button, 1.05f, 0.2f);
//   pulse->SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
//   ...
//   pulse->Kill();
//
// Rules worth knowing:
// - Handles (TweenPtr, SequencePtr) stay safe after the tween ended: isActive() turns false and
//   every control call on a dead tween does nothing.
// - A tween with a target (Transform tweens target the transform's object; SetTarget sets one)
//   dies with it: before touching anything each step it checks that the target still lives, and
//   when it does not the tween is killed without any callback, since callbacks usually reach into
//   the dead object. A sequence without a target of its own takes the one of the first targeted
//   tween put into it, so an animation sequence dies with the object it animates.
// - Start values are read when the tween first plays (after its delay), not when it is made.
// - Settings are made before the first frame the tween plays, and before it goes into a
//   sequence; a sequence cannot change once it plays. The sequence then owns and drives its
//   tweens: their delays and loops still count, their pause and SetUpdate no longer do.
// - Callbacks may make, kill or complete any tween, this one included, while tweens are stepped.
// - Eases: OutQuad unless set; sequences run their timeline linearly unless set.
#include "engine/core/Object.hpp"
#include "engine/tween/Ease.hpp"

#include <functional>
#include <memory>

namespace engine {

class Sequence;
class TweenManager;

enum class LoopType {
  Restart,      // every loop plays from the start again
  Yoyo,         // every other loop plays backwards
  Incremental,  // every loop continues from where the last ended (values only; sequences restart)
};

// How rotation tweens travel.
enum class RotateMode {
  Fast,           // the shortest way to the end orientation
  FastBeyond360,  // the Euler angles themselves are moved, so 3600 degrees are ten whole turns
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // Settings; each returns the tween so that they chain.
  Tween& SetEase(Ease ease, EaseShape shape = {});
  Tween& SetEase(EaseFunction curve);
  Tween& SetDelay(float seconds);
  // loops: how many times the tween plays; -1 (any negative) plays until killed.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is read as an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // With unscaledTime the tween follows the frame clock and ignores Time's timeScale (UI).
  Tween& SetUpdate(bool unscaledTime);
  // The object whose death ends the tween; nullptr means none.
  Tween& SetTarget(Object* target);

  Tween& OnStart(Callback fn);         // when it first plays, after its delay
  Tween& OnUpdate(Callback fn);        // after every step that changed the value
  Tween& OnStepComplete(Callback fn);  // at the end of every loop
  Tween& OnComplete(Callback fn);      // once, when the last loop ends
  Tween& OnKill(Callback fn);          // once, when it is killed (completion kills it too)

  void Pause();
  void Play();
  // Stops the tween where it is; with complete, it first jumps to its end with the callbacks.
  void Kill(bool complete = false);
  // Jumps to the end (of the current loop, for endless tweens), runs OnComplete and ends.
  void Complete();

  bool isActive() const;
  bool isPlaying() const;
  // Seconds played, delay excluded; with includeLoops false, within the current loop only.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinite when endless).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const { return completedLoops_; }
  float Delay() const { return delay_; }
  // The live target, or nullptr (none, or already destroyed).
  Object* target() const { return target_.Get(); }
  bool HasTarget(const Object* object) const { return hasTarget_ && object && target_.Get() == object; }
  bool isNested() const { return nested_; }

 protected:
  explicit Tween(float duration);

  // Reads the start values; called once, when the tween first plays.
  virtual void Startup() {}
  // Shows the tween at an eased progress (0 to 1; the overshooting eases leave the range) of the
  // given loop.
  virtual void Render(float eased, int loop) = 0;
  // Kills what the tween owns (a sequence's tweens).
  virtual void KillOwned(bool notify) { (void)notify; }
  // Kills the tweens of a target among this one and what it owns; returns how many.
  virtual int KillTargeted(const Object* object, bool complete);

  // False when killed; kills silently when the target has died.
  bool CheckAlive();
  bool Fire(const Callback& fn);

  bool relative() const { return relative_; }
  LoopType loopType() const { return loopType_; }
  bool started() const { return started_; }
  bool hasTarget() const { return hasTarget_; }
  void AdoptTarget(const Tween& other);

  float duration_;

 private:
  friend class Sequence;
  friend class TweenManager;

  // One frame of a tween that runs on its own.
  void Advance(double dt);
  // Shows a tween of a sequence at t seconds after the point where the sequence placed it.
  void GotoLocal(double t);
  // Shows the tween at pos seconds after its delay, raising the callbacks that passing there raises.
  void GotoPosition(double pos);
  // Back to the state of its first frame, without callbacks (a restarting sequence).
  void Rewind();
  void RenderLoop(int loop, double fraction);
  void Finish();
  void KillNow(bool notify);
  void ClearCallbacks();
  // Seconds after the delay, all loops included; infinite when endless.
  double TotalDuration() const;
  // Seconds inside a sequence: delay and all loops.
  double FullLength() const { return delay_ + TotalDuration(); }

  Ease ease_ = Ease::OutQuad;
  EaseShape shape_;
  EaseFunction curve_;
  float delay_ = 0.0f;
  double delayLeft_ = 0.0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool relative_ = false;
  bool unscaled_ = false;
  bool hasTarget_ = false;
  bool targetChosen_ = false;
  Handle<Object> target_;
  bool nested_ = false;
  std::weak_ptr<Tween> parent_;

  Callback onStart_;
  Callback onUpdate_;
  Callback onStepComplete_;
  Callback onComplete_;
  Callback onKill_;

  double position_ = 0.0;
  int completedLoops_ = 0;
  bool started_ = false;
  bool completeFired_ = false;
  bool paused_ = false;
  bool killed_ = false;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine

// The rest of the facility, so that this header is the only one callers include.
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/ValueTween.hpp"

#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween: it can loop, pause, be
// killed (which kills everything in it) and be put into another sequence. It owns the tweens put
// into it and drives them itself. Build it completely before its first frame.
//
//   auto seq = Tweens::NewSequence();
//   seq->Append(Tweens::Move(coin, counterPos, 0.5f))   // 0.0 - 0.5
//       .Join(Tweens::Scale(coin, 0.5f, 0.5f))          // 0.0 - 0.5, alongside the move
//       .AppendInterval(1.0f)                           // 0.5 - 1.5
//       .AppendCallback([] { Log::Info("landed"); });  // at 1.5
#include "engine/tween/Tween.hpp"

#include <vector>

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence();

  // At the end of the timeline.
  Sequence& Append(Tween& tween);
  Sequence& Append(const TweenPtr& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback fn);
  // At the start of the timeline, moving everything else later.
  Sequence& Prepend(Tween& tween);
  Sequence& Prepend(const TweenPtr& tween);
  Sequence& PrependInterval(float seconds);
  Sequence& PrependCallback(Callback fn);
  // At a time from the start of the timeline, alongside whatever plays then.
  Sequence& Insert(float atTime, Tween& tween);
  Sequence& Insert(float atTime, const TweenPtr& tween);
  Sequence& InsertCallback(float atTime, Callback fn);
  // Alongside the tween last appended, prepended, inserted or joined.
  Sequence& Join(Tween& tween);
  Sequence& Join(const TweenPtr& tween);

  std::size_t size() const { return items_.size(); }

 protected:
  void Render(float eased, int loop) override;
  void KillOwned(bool notify) override;
  int KillTargeted(const Object* object, bool complete) override;

 private:
  struct Item {
    double start = 0.0;
    double length = 0.0;
    TweenPtr tween;  // a tween, or
    Callback callback;
  };

  // Checks that the tween may join and takes it over; false (with a log line) when it may not.
  bool Adopt(Tween& tween);
  bool Editable(const char* what) const;
  void Place(Item item);
  void Shift(double seconds);
  void Grow(double end);
  void RewindAll();
  // Plays the timeline from one position to another, in either direction.
  void PlayForward(double from, double to);
  void PlayBackward(double from, double to);

  std::vector<Item> items_;  // in order of start time; equal starts keep their order of adding
  double lastStart_ = 0.0;
  double lastPos_ = 0.0;
  int lastLoop_ = 0;
  int renderGen_ = 0;  // counts Render calls, so a pass notices a callback that moved the sequence
  bool atOrigin_ = true;  // nothing has played since the timeline was at its start
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine

#include "engine/tween/Sequence.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>

namespace engine {
namespace {

// Same tolerance as the tweens': positions are sums of float frame times.
constexpr double EPS = 1e-5;

}  // namespace

Sequence::Sequence() : Tween(0.0f) { ease_ = Ease::Linear; }

// --- building ----------------------------------------------------------------------------------

bool Sequence::Editable(const char* what) const {
  if (killed_) {
    Log::Warn("sequence: {} ignored, the sequence is dead", what);
    return false;
  }
  if (started()) {
    Log::Error("sequence: {} ignored, the sequence already plays", what);
    return false;
  }
  return true;
}

bool Sequence::Adopt(Tween& tween) {
  if (!Editable("adding a tween")) return false;
  const char* refusal = nullptr;
  if (&tween == this) refusal = "a sequence cannot contain itself";
  for (auto p = parent_.lock(); p && !refusal; p = p->parent_.lock()) {
    if (p.get() == &tween) refusal = "a sequence cannot contain a sequence it is part of";
  }
  if (!refusal && tween.nested_) refusal = "the tween is already part of a sequence";
  if (!refusal && tween.killed_) refusal = "the tween is dead";
  if (!refusal && tween.started_) refusal = "the tween already plays on its own";
  if (!refusal && tween.loops_ < 0) refusal = "an endless tween would never let the sequence go on";
  if (!refusal && !tween.weak_from_this().lock()) refusal = "the tween was not made by Tweens";
  if (refusal) {
    Log::Error("sequence: tween not added: {}", refusal);
    return false;
  }
  tween.nested_ = true;
  tween.parent_ = weak_from_this();
  AdoptTarget(tween);
  return true;
}

void Sequence::Place(Item item) {
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double t, const Item& i) { return t < i.start; });
  items_.insert(at, std::move(item));
}

void Sequence::Shift(double seconds) {
  for (Item& i : items_) i.start += seconds;
  lastStart_ += seconds;
  duration_ += static_cast<float>(seconds);
}

void Sequence::Grow(double end) { duration_ = std::max(duration_, static_cast<float>(end)); }

Sequence& Sequence::Append(Tween& tween) {
  if (!Adopt(tween)) return *this;
  lastStart_ = duration_;
  Place({lastStart_, tween.FullLength(), tween.shared_from_this(), nullptr});
  Grow(lastStart_ + tween.FullLength());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!Editable("an interval")) return *this;
  if (!(seconds >= 0.0f)) {
    Log::Warn("sequence: interval of {} s ignored", seconds);
    return *this;
  }
  Grow(static_cast<double>(duration_) + seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) { return InsertCallback(duration_, std::move(fn)); }

Sequence& Sequence::Prepend(Tween& tween) {
  if (!Adopt(tween)) return *this;
  Shift(tween.FullLength());
  lastStart_ = 0.0;
  items_.insert(items_.begin(), Item{0.0, tween.FullLength(), tween.shared_from_this(), nullptr});
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!Editable("an interval")) return *this;
  if (!(seconds >= 0.0f)) {
    Log::Warn("sequence: interval of {} s ignored", seconds);
    return *this;
  }
  Shift(seconds);
  return *this;
}

Sequence& Sequence::PrependCallback(Callback fn) {
  if (!Editable("a callback")) return *this;
  if (!fn) {
    Log::Warn("sequence: empty callback ignored");
    return *this;
  }
  items_.insert(items_.begin(), Item{0.0, 0.0, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::Insert(float atTime, Tween& tween) {
  if (!Adopt(tween)) return *this;
  lastStart_ = std::max(atTime, 0.0f);
  Place({lastStart_, tween.FullLength(), tween.shared_from_this(), nullptr});
  Grow(lastStart_ + tween.FullLength());
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback fn) {
  if (!Editable("a callback")) return *this;
  if (!fn) {
    Log::Warn("sequence: empty callback ignored");
    return *this;
  }
  const double at = std::max(atTime, 0.0f);
  Place({at, 0.0, nullptr, std::move(fn)});
  Grow(at);
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  if (!Adopt(tween)) return *this;
  Place({lastStart_, tween.FullLength(), tween.shared_from_this(), nullptr});
  Grow(lastStart_ + tween.FullLength());
  return *this;
}

namespace {
template <class F>
Sequence& WithTween(Sequence& self, const TweenPtr& tween, F add) {
  if (!tween) {
    Log::Error("sequence: no tween given");
    return self;
  }
  return add(*tween);
}
}  // namespace

Sequence& Sequence::Append(const TweenPtr& t) {
  return WithTween(*this, t, [this](Tween& x) -> Sequence& { return Append(x); });
}
Sequence& Sequence::Prepend(const TweenPtr& t) {
  return WithTween(*this, t, [this](Tween& x) -> Sequence& { return Prepend(x); });
}
Sequence& Sequence::Insert(float atTime, const TweenPtr& t) {
  return WithTween(*this, t, [this, atTime](Tween& x) -> Sequence& { return Insert(atTime, x); });
}
Sequence& Sequence::Join(const TweenPtr& t) {
  return WithTween(*this, t, [this](Tween& x) -> Sequence& { return Join(x); });
}

// --- playing -----------------------------------------------------------------------------------

void Sequence::Render(float eased, int loop) {
  ++renderGen_;
  if (loop != lastLoop_) {
    lastLoop_ = loop;
    if (loopType() != LoopType::Yoyo) RewindAll();
  }
  const double pos = std::clamp(static_cast<double>(eased) * duration_, 0.0, static_cast<double>(duration_));
  const double from = lastPos_;
  // Set first: a callback that moves this sequence again starts from here.
  lastPos_ = pos;
  if (pos >= from) {
    PlayForward(from, pos);
  } else {
    PlayBackward(from, pos);
  }
}

void Sequence::RewindAll() {
  // Latest first, so that the earliest tween's start values are the ones left standing.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->tween) it->tween->Rewind();
  }
  lastPos_ = 0.0;
  atOrigin_ = true;
}

void Sequence::PlayForward(double from, double to) {
  const int gen = renderGen_;
  const bool fromOrigin = atOrigin_;
  atOrigin_ = false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (item.start > to + EPS) break;
    if (item.callback) {
      if (fromOrigin || item.start > from + EPS) {
        if (!Fire(item.callback)) return;
      }
    } else {
      Tween& t = *item.tween;
      const double local = std::clamp(to - item.start, 0.0, item.length);
      if (t.killed_ || (t.completeFired_ && local + EPS >= item.length)) continue;
      t.GotoLocal(local);
      if (!CheckAlive()) return;
    }
    if (gen != renderGen_) return;  // a callback moved the sequence; that move is the one shown
  }
}

void Sequence::PlayBackward(double from, double to) {
  const int gen = renderGen_;
  for (std::size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.start > from + EPS) continue;
    if (item.callback) {
      if (item.start + EPS < from && item.start + EPS >= to) {
        if (!Fire(item.callback)) return;
      }
    } else {
      Tween& t = *item.tween;
      const double local = std::clamp(to - item.start, 0.0, item.length);
      if (t.killed_ || !t.started_ || (t.completeFired_ && local + EPS >= item.length)) continue;
      t.GotoLocal(local);
      if (!CheckAlive()) return;
    }
    if (gen != renderGen_) return;
  }
}

// --- ending ------------------------------------------------------------------------------------

void Sequence::KillOwned(bool notify) {
  for (Item& item : items_) {
    if (item.tween) item.tween->KillNow(notify);
    item.callback = nullptr;  // they often hold this sequence's own handle
  }
}

int Sequence::KillTargeted(const Object* object, bool complete) {
  if (killed_) return 0;
  if (HasTarget(object)) {
    Kill(complete);
    return 1;
  }
  int n = 0;
  for (Item& item : items_) {
    if (item.tween) n += item.tween->KillTargeted(object, complete);
  }
  return n;
}

}  // namespace engine

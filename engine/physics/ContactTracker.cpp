#include "engine/physics/ContactTracker.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

void ContactTracker::PairIndex::Insert(const Key& k, int at) {
  if (slots_.empty() || (count_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& s : old) {
      if (s.at >= 0) Insert(s.key, s.at);
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Hash(k) & mask;
  while (slots_[i].at >= 0) i = (i + 1) & mask;
  slots_[i] = Slot{k, at};
  ++count_;
}

void ContactTracker::IndexLive() {
  liveIndex_.Rebuild(live_.size(), [this](std::size_t i) { return KeyOf(live_[i].pair); });
}

void ContactTracker::IndexStep() {
  stepIndex_.Rebuild(step_.size(), [this](std::size_t i) { return KeyOf(step_[i]); });
}

void ContactTracker::Record(ContactPair pair) {
  if (pair.idA > pair.idB) {
    std::swap(pair.a, pair.b);
    std::swap(pair.idA, pair.idB);
    std::swap(pair.velocityA, pair.velocityB);
    pair.normal = -pair.normal;
  }
  const Key key = KeyOf(pair);
  if (stepIndex_.Find(key) >= 0) return;
  stepIndex_.Insert(key, static_cast<int>(step_.size()));
  step_.push_back(std::move(pair));
}

std::vector<ContactEvent> ContactTracker::Finish() {
  std::vector<ContactEvent> events;
  events.reserve(step_.size() + live_.size());
  next_.clear();
  for (ContactPair& pair : step_) {
    const int was = liveIndex_.Find(KeyOf(pair));
    const bool enter = was < 0;
    events.push_back({enter ? ContactPhase::Enter : ContactPhase::Stay, pair});
    Live live{std::move(pair), 0, enter, enter};
    if (!enter) {
      live.enterDueA = live_[static_cast<std::size_t>(was)].enterDueA;
      live.enterDueB = live_[static_cast<std::size_t>(was)].enterDueB;
    }
    next_.push_back(std::move(live));
  }
  for (Live& live : live_) {
    if (stepIndex_.Find(KeyOf(live.pair)) >= 0) continue;
    if (live.missed < GRACE_STEPS) {
      next_.push_back(Live{std::move(live.pair), live.missed + 1, live.enterDueA, live.enterDueB});
    } else {
      events.push_back({ContactPhase::Exit, std::move(live.pair)});
    }
  }
  live_.swap(next_);
  next_.clear();
  IndexLive();
  step_.clear();
  stepIndex_.Clear();
  return events;
}

std::vector<ContactTracker::Ended> ContactTracker::Forget(std::uint64_t colliderId) {
  std::vector<Ended> gone;
  auto involves = [colliderId](const ContactPair& p) { return p.idA == colliderId || p.idB == colliderId; };
  for (const Live& live : live_) {
    // The survivor is side b when the collider leaving is side a.
    if (involves(live.pair)) gone.push_back({live.pair, live.pair.idA == colliderId ? live.enterDueB : live.enterDueA});
  }
  if (!gone.empty()) {
    std::erase_if(live_, [&](const Live& live) { return involves(live.pair); });
    IndexLive();
  }
  // A pair of the step being gathered is not known to anyone yet: dropping it is enough.
  if (std::erase_if(step_, involves) > 0) IndexStep();
  return gone;
}

namespace {

void Raise(Component* c, ContactPhase phase, const ContactPair& pair, bool toA, Collider* other) {
  if (pair.trigger) {
    switch (phase) {
      case ContactPhase::Enter: c->OnTriggerEnter(other); break;
      case ContactPhase::Stay: c->OnTriggerStay(other); break;
      case ContactPhase::Exit: c->OnTriggerExit(other); break;
    }
    return;
  }
  Collision hit;
  hit.gameObject = other->gameObject();
  hit.collider = other;
  hit.point = pair.point;
  hit.normal = toA ? pair.normal : -pair.normal;
  hit.relativeVelocity = toA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
  switch (phase) {
    case ContactPhase::Enter: c->OnCollisionEnter(hit); break;
    case ContactPhase::Stay: c->OnCollisionStay(hit); break;
    case ContactPhase::Exit: c->OnCollisionExit(hit); break;
  }
}

unsigned HookOf(ContactPhase phase, bool trigger) {
  switch (phase) {
    case ContactPhase::Enter: return trigger ? Component::HOOK_TRIGGER_ENTER : Component::HOOK_COLLISION_ENTER;
    case ContactPhase::Stay: return trigger ? Component::HOOK_TRIGGER_STAY : Component::HOOK_COLLISION_STAY;
    case ContactPhase::Exit: break;
  }
  return trigger ? Component::HOOK_TRIGGER_EXIT : Component::HOOK_COLLISION_EXIT;
}

// Handles of the components of an object that may hear a notice: handlers may add or destroy
// components, so notices are raised from this snapshot. Most notices have no listener at all (a
// stay nobody overrides), and most that have one have few: those need no allocation.
class Listeners {
 public:
  Listeners(const GameObject& go, unsigned hook) {
    for (const auto& c : go.components()) {
      if (!c->MayHear(hook)) continue;
      if (count_ < INLINE) {
        inline_[count_] = Handle<Component>(c.get());
      } else {
        if (count_ == INLINE) heap_.assign(inline_.begin(), inline_.end());
        heap_.emplace_back(c.get());
      }
      ++count_;
    }
  }
  std::size_t size() const { return count_; }
  const Handle<Component>& operator[](std::size_t i) const { return count_ > INLINE ? heap_[i] : inline_[i]; }

 private:
  static constexpr std::size_t INLINE = 4;
  std::array<Handle<Component>, INLINE> inline_;
  std::vector<Handle<Component>> heap_;
  std::size_t count_ = 0;
};

}  // namespace

void ContactTracker::DeliverTo(ContactPhase phase, const ContactPair& pair, bool toA,
                               const ContactTracker* whileLive) {
  const Handle<Collider>& selfHandle = toA ? pair.a : pair.b;
  const Handle<Collider>& otherHandle = toA ? pair.b : pair.a;
  Collider* self = selfHandle.Get();
  if (!self || !otherHandle) return;
  const unsigned hook = HookOf(phase, pair.trigger);
  // The collider's own object (alive while the collider is), then its body's object when that is
  // another one, which a handler of the first may destroy.
  GameObject* own = self->gameObject();
  Handle<GameObject> bodyObject;
  if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != own) bodyObject = rb->gameObject();
  const Key key = KeyOf(pair);
  for (int target = 0; target < 2; ++target) {
    GameObject* go = target == 0 ? own : bodyObject.Get();
    if (!go) continue;
    const Listeners listeners(*go, hook);
    for (std::size_t i = 0; i < listeners.size(); ++i) {
      Collider* other = otherHandle.Get();
      if (!other || !selfHandle) return;
      if (whileLive && whileLive->liveIndex_.Find(key) < 0) return;
      Component* c = listeners[i].Get();
      if (!c || !c->isActiveAndEnabled()) continue;
      Raise(c, phase, pair, toA, other);
    }
  }
}

void ContactTracker::Deliver(const ContactEvent& event) {
  if (event.phase == ContactPhase::Exit) {
    // Finish has dropped the pair already: Forget cannot raise a second exit for it.
    DeliverTo(ContactPhase::Exit, event.pair, true);
    DeliverTo(ContactPhase::Exit, event.pair, false);
    return;
  }
  const Key key = KeyOf(event.pair);
  for (const bool toA : {true, false}) {
    // Looked up afresh for each side: a handler of the first may have ended the pair.
    const int at = liveIndex_.Find(key);
    if (at < 0) return;
    Live& live = live_[static_cast<std::size_t>(at)];
    (toA ? live.enterDueA : live.enterDueB) = false;
    DeliverTo(event.phase, event.pair, toA, this);
  }
}

}  // namespace engine

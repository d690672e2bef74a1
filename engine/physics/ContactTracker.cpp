#include "engine/physics/ContactTracker.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <utility>

namespace engine {

void ContactTracker::Record(ContactPair pair) {
  if (pair.idA > pair.idB) {
    std::swap(pair.a, pair.b);
    std::swap(pair.idA, pair.idB);
    std::swap(pair.velocityA, pair.velocityB);
    pair.normal = -pair.normal;
  }
  const Key key = KeyOf(pair);
  if (step_.emplace(key, std::move(pair)).second) stepOrder_.push_back(key);
}

std::vector<ContactEvent> ContactTracker::Finish() {
  std::vector<ContactEvent> events;
  events.reserve(stepOrder_.size() + liveOrder_.size());
  std::unordered_map<Key, Live, KeyHash> next;
  std::vector<Key> nextOrder;
  for (const Key& k : stepOrder_) {
    const auto was = live_.find(k);
    const bool enter = was == live_.end();
    ContactPair& pair = step_.at(k);
    events.push_back({enter ? ContactPhase::Enter : ContactPhase::Stay, pair});
    Live live{std::move(pair), 0, enter, enter};
    if (!enter) {
      live.enterDueA = was->second.enterDueA;
      live.enterDueB = was->second.enterDueB;
    }
    next.emplace(k, std::move(live));
    nextOrder.push_back(k);
  }
  for (const Key& k : liveOrder_) {
    if (step_.contains(k)) continue;
    Live& live = live_.at(k);
    if (live.missed < GRACE_STEPS) {
      next.emplace(k, Live{std::move(live.pair), live.missed + 1, live.enterDueA, live.enterDueB});
      nextOrder.push_back(k);
    } else {
      events.push_back({ContactPhase::Exit, std::move(live.pair)});
    }
  }
  live_.swap(next);
  liveOrder_.swap(nextOrder);
  step_.clear();
  stepOrder_.clear();
  return events;
}

std::vector<ContactTracker::Ended> ContactTracker::Forget(std::uint64_t colliderId) {
  std::vector<Ended> gone;
  auto involves = [colliderId](const Key& k) { return k.lo == colliderId || k.hi == colliderId; };
  for (const Key& k : liveOrder_) {
    if (involves(k)) {
      const Live& live = live_.at(k);
      // The survivor is side b when the collider leaving is side a.
      gone.push_back({live.pair, k.lo == colliderId ? live.enterDueB : live.enterDueA});
      live_.erase(k);
    }
  }
  std::erase_if(liveOrder_, involves);
  // A pair of the step being gathered is not known to anyone yet: dropping it is enough.
  for (const Key& k : stepOrder_) {
    if (involves(k)) step_.erase(k);
  }
  std::erase_if(stepOrder_, involves);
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

}  // namespace

void ContactTracker::DeliverTo(ContactPhase phase, const ContactPair& pair, bool toA,
                               const ContactTracker* whileLive) {
  const Handle<Collider>& selfHandle = toA ? pair.a : pair.b;
  const Handle<Collider>& otherHandle = toA ? pair.b : pair.a;
  Collider* self = selfHandle.Get();
  if (!self || !otherHandle) return;
  std::vector<Handle<GameObject>> targets{Handle<GameObject>(self->gameObject())};
  if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject()) {
    targets.emplace_back(rb->gameObject());
  }
  for (const Handle<GameObject>& target : targets) {
    GameObject* go = target.Get();
    if (!go) continue;
    // Handlers may add or destroy components: walk a snapshot of handles.
    std::vector<Handle<Component>> listeners;
    listeners.reserve(go->components().size());
    for (const auto& c : go->components()) listeners.emplace_back(c.get());
    for (const Handle<Component>& h : listeners) {
      Collider* other = otherHandle.Get();
      if (!other || !selfHandle) return;
      if (whileLive && !whileLive->live_.contains(KeyOf(pair))) return;
      Component* c = h.Get();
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
    const auto it = live_.find(key);
    if (it == live_.end()) return;
    (toA ? it->second.enterDueA : it->second.enterDueB) = false;
    DeliverTo(event.phase, event.pair, toA, this);
  }
}

}  // namespace engine

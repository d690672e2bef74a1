#pragma once
// Which colliders touch, step by step, and the enter / stay / exit notices that follow from it.
// Pairs are keyed by the colliders' instance ids (never reused), so a pair whose collider died is
// recognised without touching it.
#include "engine/core/Object.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;

struct ContactPair {
  Handle<Collider> a, b;
  std::uint64_t idA = 0, idB = 0;  // idA < idB once recorded
  bool trigger = false;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};     // points from b toward a
  glm::vec3 velocityA{0.0f};  // of each side at the point
  glm::vec3 velocityB{0.0f};
};

enum class ContactPhase { Enter, Stay, Exit };

struct ContactEvent {
  ContactPhase phase = ContactPhase::Enter;
  ContactPair pair;
};

class ContactTracker {
 public:
  // A pair that ended because one of its colliders left the world.
  struct Ended {
    ContactPair pair;
    // The other side has not heard the pair's enter yet: the pair began this step and its collider
    // left from inside an earlier notice of the step.
    bool enterDue = false;
  };

  // Steps a pair may go unseen and still be touching: a rolling or sliding contact sometimes loses
  // its contact points for a step while Bullet replaces them.
  static constexpr int GRACE_STEPS = 1;

  // A touching pair of this step; the first record of a pair wins.
  void Record(ContactPair pair);
  // Ends the step: Enter and Stay for this step's pairs in the order recorded, then Exit for the
  // pairs that have not been seen for more than GRACE_STEPS steps.
  std::vector<ContactEvent> Finish();
  // Forgets every pair of a collider leaving the world and returns them, so that the other side
  // can hear that the contact ended.
  std::vector<Ended> Forget(std::uint64_t colliderId);
  std::size_t pairCount() const { return live_.size(); }

  // Raises the notice of one event of the last Finish on both sides, on every active component of
  // each side's object and of its attached body's object. Anything may be destroyed or disabled by
  // a handler. An enter or stay whose pair has ended meanwhile (a handler disabled one of its
  // colliders, and Forget raised the exit) goes no further: nobody hears of a pair after its exit.
  void Deliver(const ContactEvent& event);
  // The half of Deliver for one side: toA picks the side that hears it. Checks before each
  // component that both colliders are still alive and, given a tracker, that it still holds the
  // pair.
  static void DeliverTo(ContactPhase phase, const ContactPair& pair, bool toA,
                        const ContactTracker* whileLive = nullptr);

 private:
  struct Key {
    std::uint64_t lo = 0, hi = 0;
    bool trigger = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>()(k.lo * 1000003u ^ k.hi) ^ static_cast<std::size_t>(k.trigger);
    }
  };

  struct Live {
    ContactPair pair;
    int missed = 0;  // steps in a row without a record
    // The enter of a pair that began this step, until Deliver starts raising it on that side.
    bool enterDueA = false, enterDueB = false;
  };
  static Key KeyOf(const ContactPair& pair) { return {pair.idA, pair.idB, pair.trigger}; }
  std::unordered_map<Key, Live, KeyHash> live_;  // pairs as of the last finished step
  std::vector<Key> liveOrder_;
  std::unordered_map<Key, ContactPair, KeyHash> step_;  // pairs of the step being gathered
  std::vector<Key> stepOrder_;
};

}  // namespace engine

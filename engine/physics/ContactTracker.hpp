#pragma once
// Which colliders touch, step by step, and the enter / stay / exit notices that follow from it.
// Pairs are keyed by the colliders' instance ids (never reused), so a pair whose collider died is
// recognised without touching it.
#include "engine/core/Object.hpp"

#include <glm/glm.hpp>

#include <cstdint>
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
  // Whether a pair of these colliders (either way round) is recorded for this step already: a
  // manifold gives several points of one pair, and only the first is kept.
  bool Recorded(std::uint64_t idA, std::uint64_t idB, bool trigger) const {
    return stepIndex_.Find(idA < idB ? Key{idA, idB, trigger} : Key{idB, idA, trigger}) >= 0;
  }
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
  // Where each pair is in one of the lists below: open addressing over a power-of-two table that
  // keeps its storage from step to step (a handful of pairs touch in a step, and a node-based map
  // allocated and freed every one of them each step).
  class PairIndex {
   public:
    void Rebuild(std::size_t count, const auto& keyAt) {
      std::size_t capacity = 16;
      while (capacity < count * 2) capacity *= 2;
      slots_.assign(capacity, Slot{});
      for (std::size_t i = 0; i < count; ++i) Insert(keyAt(i), static_cast<int>(i));
    }
    void Clear() {
      if (count_ > 0) slots_.assign(slots_.size(), Slot{});
      count_ = 0;
    }
    // The position stored for k, or -1.
    int Find(const Key& k) const {
      if (slots_.empty()) return -1;
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t i = Hash(k) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.at < 0) return -1;
        if (s.key == k) return s.at;
      }
    }
    // k must not be present yet.
    void Insert(const Key& k, int at);

   private:
    struct Slot {
      Key key;
      int at = -1;
    };
    static std::size_t Hash(const Key& k) {
      std::uint64_t h = (k.lo * 0x9E3779B97F4A7C15ull) ^ (k.hi + 0x632BE59BD9B4E019ull + (k.lo << 6));
      h ^= h >> 29;
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 32;
      return static_cast<std::size_t>(h) ^ static_cast<std::size_t>(k.trigger);
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
  };

  struct Live {
    ContactPair pair;
    int missed = 0;  // steps in a row without a record
    // The enter of a pair that began this step, until Deliver starts raising it on that side.
    bool enterDueA = false, enterDueB = false;
  };
  static Key KeyOf(const ContactPair& pair) { return {pair.idA, pair.idB, pair.trigger}; }
  void IndexLive();
  void IndexStep();
  std::vector<Live> live_;  // pairs as of the last finished step, in the order they were recorded
  PairIndex liveIndex_;
  std::vector<ContactPair> step_;  // pairs of the step being gathered, in the order recorded
  PairIndex stepIndex_;
  std::vector<Live> next_;  // storage for the next live list, kept between steps
};

}  // namespace engine

#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// A number that grows with every object made, copies included: a draw order that stays the same
// from run to run, where heap addresses do not.
class CreationOrder {
 public:
  CreationOrder() : value_(Next()) {}
  CreationOrder(const CreationOrder&) : value_(Next()) {}
  CreationOrder& operator=(const CreationOrder&) { return *this; }
  std::uint64_t value() const { return value_; }

 private:
  static std::uint64_t Next() {
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  std::uint64_t value_;
};

}  // namespace engine

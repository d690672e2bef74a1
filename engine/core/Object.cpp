#include "engine/core/Object.hpp"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : life_(std::make_shared<int>(0)), id_(nextId++) {}
Object::~Object() = default;

}  // namespace engine

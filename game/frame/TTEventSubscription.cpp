/*
 * Keeps the number the bus gives each registration beside its event name, so that Reset can take
 * off exactly those entries. Listen ties the list to one bus, and a move hands both over together.
 * Destruction and move assignment go through Reset.
 */
#include "game/frame/TTEventSubscription.hpp"

#include "game/frame/TTEventDispatcher.hpp"

#include <utility>

namespace brevo {

TTEventSubscription::TTEventSubscription(TTEventSubscription&& other) noexcept
    : bus_(std::move(other.bus_)), registrations_(std::move(other.registrations_)) {
  // Emptied explicitly, so the source's destructor cannot unregister entries the new owner now
  // holds.
  other.bus_.Reset();
  other.registrations_.clear();
}

TTEventSubscription& TTEventSubscription::operator=(TTEventSubscription&& other) noexcept {
  if (this != &other) {
    // Must run before the list is overwritten: losing these numbers would leave their listeners on
    // the bus.
    Reset();
    bus_ = std::move(other.bus_);
    registrations_ = std::move(other.registrations_);
    other.bus_.Reset();
    other.registrations_.clear();
  }
  return *this;
}

TTEventSubscription::~TTEventSubscription() { Reset(); }

bool TTEventSubscription::Listen(const std::string& eventType, const TTListenerSelector& sel) {
  TTEventDispatcher* bus = TTEventDispatcher::Instance();
  if (bus_.Get() != bus) {
    // The bus this member used before is gone: its registrations went with it.
    registrations_.clear();
    bus_ = bus;
  }
  const std::uint64_t id = bus->Register(eventType, sel);
  if (id == 0) return false;
  registrations_.push_back(Registration{eventType, id});
  return true;
}

void TTEventSubscription::Reset() {
  if (TTEventDispatcher* bus = bus_.Get()) {
    for (const Registration& r : registrations_) bus->Unregister(r.eventType, r.id);
  }
  registrations_.clear();
  bus_.Reset();
}

}  // namespace brevo

#pragma once
// The registrations a component holds on the event bus, as a member: whatever it registered
// through here is taken off the bus when the member goes (with the component) or is reset, so no
// destruction handler has to undo the subscription by hand.
//
//   class Counter : public engine::Component {
//     TTEventSubscription events_;
//     void Start() override { events_.Listen("UpdateDiamonds", TTListenerSelector(this, &Counter::OnDiamonds)); }
//   };
#include "engine/core/Object.hpp"
#include "game/frame/TTEvent.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace brevo {

class TTEventDispatcher;

class TTEventSubscription {
 public:
  TTEventSubscription() = default;
  TTEventSubscription(const TTEventSubscription&) = delete;
  TTEventSubscription& operator=(const TTEventSubscription&) = delete;
  TTEventSubscription(TTEventSubscription&& other) noexcept;
  TTEventSubscription& operator=(TTEventSubscription&& other) noexcept;
  ~TTEventSubscription();

  // Registers sel for eventType on the bus, exactly as AddEventListener does (the same refusal of
  // the empty name, the same warning for a repeat); the registration now belongs to this member.
  bool Listen(const std::string& eventType, const TTListenerSelector& sel);
  // Takes every registration made through this member off the bus.
  void Reset();
  bool empty() const { return registrations_.empty(); }

 private:
  struct Registration {
    std::string eventType;
    std::uint64_t id;
  };
  // The bus the registrations were made on; when it is gone (the engine shutting down) there is
  // nothing left to take them off, and asking for the bus again would make a new one.
  engine::Handle<TTEventDispatcher> bus_;
  std::vector<Registration> registrations_;
};

}  // namespace brevo

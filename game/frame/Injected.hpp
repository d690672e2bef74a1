#pragma once
// A part that a lower library calls and a higher one provides. The lower library declares the
// interface and asks for it with Find(); the game's set-up (game/boot) installs the implementation.
// One per engine: it belongs to the engine, so every fresh engine (each test) starts without one,
// and it goes with the engine after every scene object.
//
//   class IRewardDialogs { ... };                                             // game/rewards
//   Injected<IRewardDialogs>::Install(std::make_unique<RewardDialogViews>());  // game/boot
//   if (IRewardDialogs* dialogs = Injected<IRewardDialogs>::Find()) dialogs->PopNotice(...);
//
// Find() never installs anything: a caller must cope with nullptr (log it and go on).
#include "engine/core/Engine.hpp"

#include <memory>

namespace brevo {

template <class Interface>
class Injected : public engine::EngineService {
 public:
  // Replaces what was installed before.
  static void Install(std::unique_ptr<Interface> part) {
    engine::Engine::Get().Service<Injected>().part_ = std::move(part);
  }
  static Interface* Find() {
    engine::Engine* e = engine::Engine::TryGet();
    Injected* holder = e ? e->FindService<Injected>() : nullptr;
    return holder ? holder->part_.get() : nullptr;
  }

 private:
  std::unique_ptr<Interface> part_;
};

}  // namespace brevo

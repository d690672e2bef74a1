#pragma once
// The diamond counter label, part of other templates. It shows the player's diamonds when it
// starts and counts to each new balance announced on "UpdateDiamonds" (from balance - change up
// to the balance, 0.8 s), until it is destroyed.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/frame/TTEventSubscription.hpp"

namespace engine {
class Text;
}

namespace brevo {

class NumberAnimation;

class DiamondsComponent : public engine::Component {
 public:
  static void Register();

  engine::Handle<engine::Text> lblDiamond;  // from the template

  void Start() override;
  void OnUpdateDiamonds(const TTEvent& e);

 private:
  engine::Handle<NumberAnimation> anim_;
  TTEventSubscription events_;
};

}  // namespace brevo

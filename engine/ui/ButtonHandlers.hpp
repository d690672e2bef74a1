#pragma once
// Named handlers that object templates bind buttons and toggles to, so a dialog's template can say
// "onClick": "BrevoResultComponent.ClaimClicked".
//
// A game component registers its handler methods once, next to its component registration:
//
//   ButtonHandlers::Register("BrevoResultComponent.ClaimClicked", &BrevoResultComponent::ClaimClicked);
//   ButtonHandlers::Register("SettingComponent.MusicChanged", &SettingComponent::MusicChanged);  // (bool)
//
// On a click the handler looks for a component of the method's class on the button's object and
// then up its parents (or from the object the binding names as its "target") and calls the method
// on the first one found. The class is checked by the compiler when registering, the name when the
// template loads (an unknown name is a template error), and the target when the button is clicked
// (no such component above the button is logged with the handler and the button).
#include "engine/core/GameObject.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ButtonHandlers {
 public:
  // Runs the handler for the object `from`; value is a toggle's new state (false for buttons).
  // False when no target was found.
  using Handler = std::function<bool(GameObject* from, bool value)>;

  template <class T>
  static void Register(std::string name, void (T::*method)()) {
    Add(std::move(name), [method](GameObject* from, bool) {
      T* target = from ? from->GetComponentInParent<T>() : nullptr;
      if (!target) return false;
      (target->*method)();
      return true;
    });
  }
  template <class T>
  static void Register(std::string name, void (T::*method)(bool)) {
    Add(std::move(name), [method](GameObject* from, bool value) {
      T* target = from ? from->GetComponentInParent<T>() : nullptr;
      if (!target) return false;
      (target->*method)(value);
      return true;
    });
  }
  static void Add(std::string name, Handler handler);
  static bool Has(std::string_view name);
  static bool Remove(std::string_view name);
  // Calls the named handler; logs and returns false when the name is unknown or no target exists.
  static bool Invoke(std::string_view name, GameObject* from, bool value = false);
};

// One template binding: a handler name and, optionally, the object to search from.
struct HandlerBinding {
  std::string handler;
  Handle<GameObject> target;  // empty: the control's own object
};

}  // namespace engine

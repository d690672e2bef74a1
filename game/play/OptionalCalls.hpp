#pragma once
// Calls into managers whose interfaces are still growing. Each helper uses the call when the
// manager offers it and otherwise reports that it could not, so the run keeps compiling and
// working while those pieces land.
// TODO: drop these once DialogManager::HasDialog and StoreMan::CheckAndShowRewardVideo exist.
#include <functional>
#include <string>
#include <utility>

namespace brevo::optional_calls {

// Whether a dialog is open; false while the dialog manager cannot tell.
template <class D>
bool HasDialog(D* dialogs) {
  if constexpr (requires { dialogs->HasDialog(); }) {
    return dialogs != nullptr && dialogs->HasDialog();
  } else {
    return false;
  }
}

// Offers a rewarded video; false (and no result) while the store cannot offer one.
template <class S>
bool CheckAndShowRewardVideo(S* store, const std::string& name, std::function<void(bool)> result) {
  if constexpr (requires { store->CheckAndShowRewardVideo(name, result); }) {
    if (store == nullptr) return false;
    store->CheckAndShowRewardVideo(name, std::move(result));
    return true;
  } else {
    return false;
  }
}

// T::CreateAndPop() when T has it; false otherwise.
template <class T>
bool CreateAndPop() {
  if constexpr (requires { T::CreateAndPop(); }) {
    T::CreateAndPop();
    return true;
  } else {
    return false;
  }
}

}  // namespace brevo::optional_calls

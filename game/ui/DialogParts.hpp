#pragma once
// Small pieces the reward and notice dialogs share: loading a dialog's template, setting labels
// that a template may leave out, and the bottom banner that some dialogs keep up while they live.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/assets/Resources.hpp"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace brevo::dialog_parts {

// Instantiates the template at path and returns its component T. Without the template, or when
// its root has no T, the miss is logged with who and path, nothing is left behind and the result
// is nullptr: the caller then goes on as the dialog's button would.
template <class T>
T* Instantiate(const std::string& path, const char* who) {
  engine::GameObject* view = engine::Resources::Instantiate(path);
  T* component = view ? view->GetComponent<T>() : nullptr;
  if (component == nullptr) {
    engine::Log::Error("{} no dialog view in {}", who, path);
    if (view) engine::DestroyImmediate(view);
  }
  return component;
}

// Sets the text of a label the template may not have.
void SetText(const engine::Handle<engine::Text>& label, std::string text);
// Shows a term of the localization tables on a label the template may not have; it follows the language.
void SetTerm(const engine::Handle<engine::Text>& label, std::string term, std::vector<std::string> args = {});
void SetActive(const engine::Handle<engine::GameObject>& go, bool on);

}  // namespace brevo::dialog_parts

namespace brevo {

// A dialog that shows the bottom banner from its first frame until it is destroyed, whoever else
// showed the banner meanwhile.
class BottomBannerDialog : public engine::Component {
 public:
  static constexpr const char* BANNER_PLACE = "bottom";

  void Start() override;
  void OnDestroy() override;

 private:
  bool bannerShown_ = false;
};

}  // namespace brevo

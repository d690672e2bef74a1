#pragma once
// The reward popup with a 3D item ("Prefabs/GetItem3DView"): the item's model drawn with the
// reward's material, "+<count>", and an ok button. The bottom banner stays up while it is open.
#include "engine/core/Object.hpp"
#include "game/ui/DialogParts.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Material;
class Text;
}  // namespace engine

namespace brevo {

class GetItem3DComponent : public BottomBannerDialog {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/GetItem3DView";
  static constexpr const char* OK_BUTTON = "btnGetItem3DOk";

  // Without the template the miss is logged and endAction runs at once.
  static void CreateAndPop(std::shared_ptr<engine::Material> material, std::int32_t count,
                           std::function<void()> endAction);
  static void Register();

  // From the template.
  engine::Handle<engine::Text> itemCount;
  engine::Handle<engine::GameObject> itemImage;  // has the mesh renderer
  std::function<void()> endAction;

  void InitWith(std::shared_ptr<engine::Material> material, std::int32_t count, std::function<void()> action);
  void Popup();
  // Closes the dialog (destroying this component), then endAction.
  void Close();

  void OkClicked();
};

}  // namespace brevo

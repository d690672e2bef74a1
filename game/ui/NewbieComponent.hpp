#pragma once
// The first-steps guide ("Prefabs/NewbieView", shown without the opening bounce): pages 1 to
// MaxIndex, each the picture "guide_<page>" of the running game's "UI" atlas, the text
// "newbie_<page>" and one lit indicator; "next" turns the page and closes the guide after the last.
//
//   NewbieComponent::CreateAndPop();
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brevo {

class NewbieComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/NewbieView";
  static constexpr const char* NEXT_BUTTON = "btnNewbieNext";

  // Without the template the miss is logged and nothing opens.
  static void CreateAndPop();
  static void Register();

  // From the template.
  engine::Handle<engine::Image> image;
  engine::Handle<engine::Text> text;
  std::vector<engine::Handle<engine::GameObject>> indicators;  // indicator k is lit on page k + 1
  engine::Handle<engine::Text> lblNext;  // optional: "guide_next_title"

  std::int32_t MaxIndex = 3;
  std::int32_t index = 1;

  // Shows the current page.
  void Init();
  void Popup();
  void Close();

  // Button handler: the button sound, then the next page, or the guide closes after the last.
  void NextClicked();

 private:
  void ShowPage();
};

}  // namespace brevo

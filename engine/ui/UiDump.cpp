#include "engine/ui/UiDump.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <fstream>

namespace engine {
namespace {

nlohmann::json RectOf(GameObject* go) {
  const Rect2D r = RectTransform::Of(go)->ScreenRect();
  return nlohmann::json::array({r.x, r.y, r.w, r.h});
}

}  // namespace

nlohmann::json UiDump::Describe(int windowWidth, int windowHeight) {
  nlohmann::json out;
  out["window"] = {{"width", windowWidth}, {"height", windowHeight}};
  out["texts"] = nlohmann::json::array();
  out["buttons"] = nlohmann::json::array();
  for (Text* text : FindObjectsOfType<Text>()) {
    if (text->text.empty()) continue;
    out["texts"].push_back({{"text", text->text}, {"rect", RectOf(text->gameObject())}});
  }
  for (Button* button : FindObjectsOfType<Button>()) {
    out["buttons"].push_back({{"name", button->gameObject()->name()},
                              {"interactable", button->isInteractable()},
                              {"rect", RectOf(button->gameObject())}});
  }
  return out;
}

bool UiDump::Write(const std::string& path, int windowWidth, int windowHeight) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file << Describe(windowWidth, windowHeight).dump(2) << '\n';
  if (!file) {
    Log::Error("the interface could not be written to {}", path);
    return false;
  }
  return true;
}

}  // namespace engine

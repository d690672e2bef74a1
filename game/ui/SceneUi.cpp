/*
 * Builds interface objects in code from two kinds of rectangle: Rect has a fixed size at one
 * anchor point, and Fill stretches over its parent. Portrait, Label and TermLabel start from Fill,
 * while Sprite and OnTap add a component to an object the caller already has.
 */
#include "game/ui/SceneUi.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/util/Utils.hpp"

namespace brevo::scene_ui {
namespace {

const glm::vec4 OUTLINE{0.17f, 0.14f, 0.25f, 1.0f};  // the sprites' outline colour

}  // namespace

engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                           glm::vec2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  engine::RectTransform* rect = engine::RectTransform::Of(go);
  // With both anchors on one point the size delta is the full size, so a change in the parent's
  // size moves the rectangle without stretching it.
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return go;
}

engine::GameObject* Fill(const std::string& name, engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  engine::RectTransform* rect = engine::RectTransform::Of(go);
  // Anchors on opposite corners span the parent, and the size delta is added to that span, so zero
  // gives an exact fit.
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  return go;
}

engine::GameObject* Portrait(engine::GameObject* canvas) {
  engine::GameObject* area = Fill(PORTRAIT_NAME, canvas);
  const engine::Canvas* root = canvas->GetComponent<engine::Canvas>();
  // Only the width is limited; the 0 leaves the height free to follow the canvas. An object
  // without a Canvas component falls back to the standard reference width.
  engine::RectTransform::Of(area)->SetMaxSize(
      {root ? root->referenceResolution.x : engine::Canvas::REFERENCE_WIDTH, 0.0f});
  return area;
}

engine::Text* Label(engine::GameObject* parent, const std::string& text, int fontSize, bool outlined) {
  // The text gets a child object of its own, so the parent can carry a sprite at the same time.
  auto* label = Fill("Text", parent)->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->bold = true;
  if (outlined) {
    label->outline = 3;
    label->outlineColor = OUTLINE;
  }
  return label;
}

engine::Text* TermLabel(engine::GameObject* parent, const std::string& term, int fontSize, bool outlined) {
  engine::Text* label = Label(parent, "", fontSize, outlined);
  label->SetTerm(term);
  return label;
}

engine::Image* Sprite(engine::GameObject* go, const std::string& atlas, const std::string& sprite, bool ignoreProject) {
  auto* image = go->AddComponent<engine::Image>();
  Utils::SetSpriteFrame(image, atlas, sprite, ignoreProject);
  return image;
}

// This overload runs the action as given. The one taking a target guards it with a handle, so a
// lambda passed straight to this one must itself make sure that what it captures is still alive.
void OnTap(engine::GameObject* go, std::function<void()> action) {
  go->AddComponent<engine::Button>()->onClick.AddListener(std::move(action));
}

}  // namespace brevo::scene_ui

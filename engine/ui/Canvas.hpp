#pragma once
// The root of a user interface ("Canvas" in the scenes): lays its children out on a reference
// resolution of 720 x 1280 scaled to the window, draws them in sibling order as a render layer over
// the 3D scene, and finds the topmost control under a screen point.
//
// By default the scale is the tighter of the window's width and height against the reference
// (Expand), so the whole reference area always fits: a portrait window gives a canvas 720 units
// wide and taller than 1280, a landscape one a canvas 1280 units high and wider than 720. Content
// meant for the portrait reference keeps to it through RectTransform::maxSize.
//
// The canvas object's Transform is placed at the screen centre with the scale factor, so its world
// space is screen pixels with the origin at the bottom-left and y up.
#include "engine/core/Component.hpp"
#include "engine/render/Renderer2D.hpp"

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Graphic;

class Canvas : public Component, public IRenderLayer {
 public:
  static constexpr float REFERENCE_WIDTH = 720.0f;
  static constexpr float REFERENCE_HEIGHT = 1280.0f;

  // How the window's size turns into a scale: Expand takes the tighter of width and height (the
  // reference always fits), Shrink the looser (the reference always fills), MatchWidthOrHeight
  // blends the two by matchWidthOrHeight.
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  glm::vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  // With MatchWidthOrHeight: 0 matches the width, 1 the height; values between blend the two.
  float matchWidthOrHeight = 0.0f;
  // Canvases with a higher order draw later and take touches first.
  int sortingOrder = 0;

  // The canvas an object belongs to (nearest above it, itself included).
  static Canvas* Of(const GameObject* go);

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The same rule for any window size (pixels), for callers that plan a size before it exists.
  float ScaleFor(glm::vec2 screen) const;
  // The canvas size in canvas units.
  glm::vec2 CanvasSize() const;
  // Screen pixels (origin top-left, y down) to canvas units (origin bottom-left, y up) and back.
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

  // Places the canvas on the screen and keeps every rectangle on its anchors.
  void Layout();
  // The topmost raycast target under a screen point, or nullptr.
  Graphic* Raycast(glm::vec2 screen);

  int RenderOrder() const override { return sortingOrder; }
  void Render(Renderer2D& r2d) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace engine

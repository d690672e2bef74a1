#pragma once
// Something a canvas draws and can hit: the base of Image and Text. Its colour is the designer's;
// the tint is what buttons multiply in for their pressed and disabled looks, so the two never
// overwrite each other.
#include "engine/core/Component.hpp"
#include "engine/render/Renderer2D.hpp"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Whether touches stop here. Images take touches by default (so a full-screen image blocks
  // everything under it); text does not.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // color * tint, with the alpha of the canvas groups above.
  glm::vec4 DrawColor(float groupAlpha) const;
  void SetTint(const glm::vec4& t) { tint_ = t; }
  const glm::vec4& tint() const { return tint_; }

  // Draws into the pass; groupAlpha is the product of the canvas groups' alphas above.
  virtual void Draw(Renderer2D& r2d, float groupAlpha) = 0;
  // Whether a screen point hits this graphic (its rectangle by default).
  virtual bool HitTest(glm::vec2 screen) const;

  void Awake() override;

 protected:
  // The rectangle's screen placement, and whether it is axis-aligned (no rotation), so simple
  // rectangles go straight to the 2D renderer and rotated ones through their corners.
  bool AxisAligned() const;

 private:
  glm::vec4 tint_{1.0f};
  mutable RectTransform* rect_ = nullptr;
};

}  // namespace engine

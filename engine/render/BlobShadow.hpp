#pragma once
// A soft dark disc on the ground under the object: the cheap shadow of the blade (and of moving
// props at mid quality). The disc lies on the plane y = groundHeight straight below the object and
// fades and shrinks as the object rises.
#include "engine/core/Component.hpp"

namespace engine {

class BlobShadow : public Component {
 public:
  float size = 1.0f;           // diameter on the ground at height 0
  float opacity = 0.5f;        // darkness at height 0
  float groundHeight = 0.0f;   // world y of the ground
  float fadeHeight = 4.0f;     // height above the ground at which the shadow is gone
  // Marks the blade's shadow: drawn at every quality level; others only when props get blobs.
  bool essential = false;

  // Opacity and diameter for the object's current height (0 when too high or below the ground).
  float CurrentOpacity() const;
  float CurrentSize() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

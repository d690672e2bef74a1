#pragma once
// Smallest sizes the colliders build; anything below is logged and raised to these.
namespace engine {

constexpr float MIN_SHAPE_EXTENT = 0.001f;
// Bullet keeps a margin around convex shapes; small so that the thin cut halves of fruit are not
// visibly fattened.
constexpr float HULL_MARGIN = 0.01f;
constexpr float BOX_MARGIN = 0.04f;

}  // namespace engine

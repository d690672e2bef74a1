#pragma once
// A multiplier step of a level template: its "X<n>" label and its block, which carries the
// step's material and multiplier.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>

namespace engine {
class TextMesh3D;
}

namespace brevo {

class Step : public engine::Component {
 public:
  engine::Handle<engine::TextMesh3D> lblMulti;
  engine::Handle<engine::GameObject> cubeObj;

  // For level authoring: the game itself never re-initialises a step.
  void Init(std::int32_t index, float cellWidth);
};

}  // namespace brevo

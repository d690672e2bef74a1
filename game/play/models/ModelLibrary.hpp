#pragma once
// Registers every procedural model with the engine's MeshLibrary under its resource path, so
// templates and code load "Brevo/3DModels/gear_3" like any other mesh. A model is made the first
// time it is asked for, so start-up pays for none of them and a run only for those its scenes use.
// Call RegisterModels() once at start-up, after the resource root is set and before anything loads
// a level or the blade; calling it again makes the same meshes again (they are deterministic).
#include "game/play/models/GearStyle.hpp"

#include <string>
#include <vector>

namespace brevo {

class ModelLibrary {
 public:
  // Road width of the registered pieces, and the radius of the registered bends.
  static constexpr float ROAD_WIDTH = 3.0f;
  static constexpr float BEND_RADIUS = 3.0f;
  // Straight pieces "road_1" .. "road_<MAX_STRAIGHT>", whole units long, keep the texture's scale.
  static constexpr int MAX_STRAIGHT = 100;

  // The skins of "Brevo/Config/SkinConfigs"; ids 1..24 with a warning when the table is missing.
  static std::vector<SkinLook> SkinLooks();
  // Registers a maker for every model; returns the names registered.
  static std::vector<std::string> RegisterAll();
  // Lengths of the registered straight road pieces ("road_<length>").
  static const std::vector<int>& StraightLengths();
};

// The start-up entry point.
void RegisterModels();

}  // namespace brevo

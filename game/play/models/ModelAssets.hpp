#pragma once
// The texture images and material files of the models, as code. tools/models writes them into
// assets/Brevo/3DModels/ (PNG and JSON); the tests check that the files there are what this code
// makes, so the shipped files never drift from their generator.
#include "game/play/models/GearStyle.hpp"
#include "game/play/models/ImageCanvas.hpp"

#include <string>
#include <vector>

namespace brevo {

struct TextureAsset {
  std::string path;  // resource path, no extension ("Brevo/3DModels/Textures/step_3")
  ImageCanvas image;
};

struct MaterialAsset {
  std::string path;  // resource path, no extension ("Brevo/3DModels/Step 3")
  std::string json;  // the file's text
};

class ModelAssets {
 public:
  // Multiplier steps 1..10 plus one per reward-count upgrade (ten at most).
  static constexpr int STEP_COUNT = 20;
  static constexpr const char* MODELS = "Brevo/3DModels/";
  static constexpr const char* TEXTURES = "Brevo/3DModels/Textures/";

  static std::vector<TextureAsset> Textures();
  static std::vector<MaterialAsset> Materials(const std::vector<SkinLook>& skins);

  static ImageCanvas StepTexture(int step);
  static glm::vec3 StepColor(int step);
};

}  // namespace brevo

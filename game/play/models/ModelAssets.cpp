#include "game/play/models/ModelAssets.hpp"

#include "game/play/models/FruitMesh.hpp"
#include "game/play/models/FruitTextures.hpp"
#include "game/play/models/RoadMesh.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace brevo {
namespace {

using Json = nlohmann::ordered_json;

double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

Json Color(const glm::vec3& c, float a = 1.0f) { return Json::array({Round3(c.r), Round3(c.g), Round3(c.b), Round3(a)}); }
Json Vec3(const glm::vec3& c) { return Json::array({Round3(c.r), Round3(c.g), Round3(c.b)}); }

Json Lit(const glm::vec3& color = glm::vec3(1.0f)) { return Json{{"shader", "lit"}, {"color", Color(color)}}; }

Json Textured(const std::string& texture, const glm::vec3& emission = glm::vec3(0.0f)) {
  Json j = Lit();
  j["texture"] = std::string(ModelAssets::TEXTURES) + texture;
  if (emission != glm::vec3(0.0f)) j["emission"] = Vec3(emission);
  return j;
}

glm::vec3 Hsv(float hue, float s, float v) {
  const float h = std::fmod(hue + 360.0f, 360.0f) / 60.0f;
  const float c = v * s, x = c * (1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f)), m = v - c;
  glm::vec3 rgb = h < 1 ? glm::vec3(c, x, 0) : h < 2 ? glm::vec3(x, c, 0) : h < 3 ? glm::vec3(0, c, x)
                : h < 4 ? glm::vec3(0, x, c) : h < 5 ? glm::vec3(x, 0, c) : glm::vec3(c, 0, x);
  return rgb + m;
}

ImageCanvas RoadTexture() {
  constexpr int W = 64, H = 64;
  ImageCanvas img(W, H, Rgb8(92, 96, 110));
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const float n = ImageCanvas::Noise(static_cast<float>(x) / 4.0f, static_cast<float>(y) / 4.0f, 7, W / 4);
      img.Set(x, y, img.Get(x, y) * (0.92f + 0.12f * n));
    }
  }
  // Kerb stripes at both edges, a dashed centre line.
  for (int y = 0; y < H; ++y) {
    const glm::vec3 kerb = (y / 8) % 2 ? Rgb8(240, 240, 240) : Rgb8(230, 60, 60);
    img.FillRect(0, y, 4, y + 1, kerb);
    img.FillRect(W - 4, y, W, y + 1, kerb);
    if ((y / 16) % 2 == 0) img.FillRect(W / 2 - 1, y, W / 2 + 1, y + 1, Rgb8(250, 215, 70));
  }
  return img;
}

ImageCanvas Checker() {
  constexpr int CELL = 8;
  ImageCanvas img(8 * CELL, 2 * CELL);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      img.Set(x, y, ((x / CELL) + (y / CELL)) % 2 ? Rgb8(25, 25, 30) : Rgb8(245, 245, 245));
    }
  }
  return img;
}

void AddStatic(std::vector<MaterialAsset>& out, const std::string& name, const Json& j) {
  out.push_back({std::string(ModelAssets::MODELS) + name, j.dump(2) + "\n"});
}

}  // namespace

glm::vec3 ModelAssets::StepColor(int step) {
  // Green through yellow and red to violet as the multiplier climbs.
  const float t = static_cast<float>(std::max(step, 1) - 1) / static_cast<float>(STEP_COUNT - 1);
  return Hsv(130.0f - 190.0f * t, 0.7f, 0.95f);
}

ImageCanvas ModelAssets::StepTexture(int step) {
  constexpr int SIZE = 64;
  const glm::vec3 c = StepColor(step);
  ImageCanvas img(SIZE, SIZE, c);
  img.FillRect(0, 0, SIZE, 3, c * 0.7f);
  img.FillRect(0, SIZE - 3, SIZE, SIZE, c * 0.7f);
  img.FillRect(0, 0, 3, SIZE, c * 0.7f);
  img.FillRect(SIZE - 3, 0, SIZE, SIZE, c * 0.7f);
  // No text: each step carries its multiplier as a label of its own, which a number painted here,
  // stretched over the step's wide top, would show through.
  return img;
}

std::vector<TextureAsset> ModelAssets::Textures() {
  std::vector<TextureAsset> out;
  const std::string dir = TEXTURES;
  for (int k = FruitMesh::FIRST_KIND; k <= FruitMesh::LAST_KIND; ++k) {
    out.push_back({dir + "fruit_" + std::to_string(k) + "_skin", FruitTextures::Skin(k)});
    out.push_back({dir + "fruit_" + std::to_string(k) + "_flesh", FruitTextures::Flesh(k)});
  }
  for (int n = 1; n <= STEP_COUNT; ++n) out.push_back({dir + "step_" + std::to_string(n), StepTexture(n)});
  out.push_back({dir + "road", RoadTexture()});
  out.push_back({dir + "finish", Checker()});
  return out;
}

std::vector<MaterialAsset> ModelAssets::Materials(const std::vector<SkinLook>& skins) {
  std::vector<MaterialAsset> out;
  for (const SkinLook& s : skins) {
    const GearStyle style = GearStyle::ForSkin(s);
    // Vertex colours carry the scheme; a faint glow of the body colour keeps dark blades readable.
    Json gear = Lit();
    gear["emission"] = Vec3(glm::vec3(style.body) * 0.08f);
    AddStatic(out, "gear_" + std::to_string(s.id), gear);
    AddStatic(out, "SkinMaterials/Skin " + std::to_string(s.id), Lit(glm::vec3(style.body)));
  }
  for (int k = FruitMesh::FIRST_KIND; k <= FruitMesh::LAST_KIND; ++k) {
    const std::string id = std::to_string(k);
    AddStatic(out, "fruit_" + id, Textured("fruit_" + id + "_skin"));
    // Cut faces glow a little: juice reads brighter than skin.
    AddStatic(out, "SkinMaterial" + id, Textured("fruit_" + id + "_flesh", FruitTextures::FleshColor(k) * 0.15f));
  }
  for (int n = 1; n <= STEP_COUNT; ++n) AddStatic(out, "Step " + std::to_string(n), Textured("step_" + std::to_string(n)));
  Json road = Textured("road");
  road["tiling"] = Json::array({1.0, Round3(1.0f / RoadMesh::TEXTURE_LENGTH)});
  AddStatic(out, "Road", road);
  AddStatic(out, "Rail", Lit(Rgb8(245, 150, 40)));
  AddStatic(out, "Props", Lit());
  // Hazards are coloured by their vertices; a warm glow keeps their colours up in the shade.
  Json hazard = Lit();
  hazard["emission"] = Vec3(Rgb8(48, 20, 0));
  AddStatic(out, "Hazard", hazard);
  Json confetti = Lit();
  confetti["shader"] = "unlit";
  AddStatic(out, "Confetti", confetti);
  AddStatic(out, "Finish", Textured("finish"));
  Json gold = Lit();
  gold["emission"] = Vec3(Rgb8(90, 60, 0));
  AddStatic(out, "Gold", gold);
  Json diamond = Lit();
  diamond["emission"] = Vec3(Rgb8(30, 70, 90));
  AddStatic(out, "Diamond", diamond);
  return out;
}

}  // namespace brevo

// Writes the models' textures (PNG) and materials (JSON) into an assets folder:
//
//   brevo_model_assets <assets dir>     e.g. brevo_model_assets assets
//
// Everything comes from game/play/models/ModelAssets and the skin table of the assets folder, so a
// second run writes the same bytes. The meshes themselves are made when the game starts.
#include "game/play/models/ModelAssets.hpp"

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

bool WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

bool WritePng(const fs::path& file, const brevo::ImageCanvas& image) {
  fs::create_directories(file.parent_path());
  const std::vector<std::uint8_t> px = image.Pixels();
  return stbi_write_png(file.string().c_str(), image.width(), image.height(), 4, px.data(), image.width() * 4) != 0;
}

std::vector<brevo::SkinLook> Skins(const fs::path& root) {
  std::ifstream in(root / "Brevo/Config/SkinConfigs.json");
  const auto doc = nlohmann::ordered_json::parse(in, nullptr, false);
  auto skins = doc.is_discarded() ? std::vector<brevo::SkinLook>{} : brevo::SkinLooksFromJson(doc);
  if (skins.empty()) {
    std::cerr << "no skins in " << (root / "Brevo/Config/SkinConfigs.json") << "; using ids 1..24\n";
    skins = brevo::DefaultSkinLooks();
  }
  return skins;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: brevo_model_assets <assets dir>\n";
    return 2;
  }
  const fs::path root = argv[1];
  int failed = 0, written = 0;
  for (const auto& t : brevo::ModelAssets::Textures()) {
    const fs::path file = root / (t.path + ".png");
    if (WritePng(file, t.image)) ++written;
    else {
      std::cerr << "cannot write " << file << "\n";
      ++failed;
    }
  }
  for (const auto& m : brevo::ModelAssets::Materials(Skins(root))) {
    const fs::path file = root / (m.path + ".json");
    if (WriteText(file, m.json)) ++written;
    else {
      std::cerr << "cannot write " << file << "\n";
      ++failed;
    }
  }
  std::cout << "wrote " << written << " files into " << root << "\n";
  return failed ? 1 : 0;
}

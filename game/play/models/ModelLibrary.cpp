#include "game/play/models/ModelLibrary.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "game/play/models/FruitMesh.hpp"
#include "game/play/models/GearMesh.hpp"
#include "game/play/models/PropMeshes.hpp"
#include "game/play/models/RoadMesh.hpp"

#include <chrono>

namespace brevo {
namespace {

constexpr const char* PREFIX = "Brevo/3DModels/";
constexpr const char* SKIN_TABLE = "Brevo/Config/SkinConfigs";

void Add(std::vector<std::string>& names, const std::string& name, std::shared_ptr<engine::Mesh> mesh) {
  if (!mesh) {
    engine::Log::Error("ModelLibrary: no mesh made for {}", name);
    return;
  }
  engine::MeshLibrary::Register(name, std::move(mesh));
  names.push_back(name);
}

}  // namespace

std::vector<SkinLook> ModelLibrary::SkinLooks() {
  const auto doc = engine::Resources::LoadJson(SKIN_TABLE);
  std::vector<SkinLook> out;
  if (doc) {
    int skipped = 0;
    std::string refused;
    out = SkinLooksFromJson(*doc, &skipped, &refused);
    if (!refused.empty()) engine::Log::Warn("ModelLibrary: skin table {} refused: {}", SKIN_TABLE, refused);
    if (skipped > 0) {
      engine::Log::Warn("ModelLibrary: skipped {} skin row(s) without an integer id in 1..{} in {}", skipped,
                        MAX_SKIN_ID, SKIN_TABLE);
    }
  }
  if (out.empty()) {
    engine::Log::Warn("ModelLibrary: no skins in {}; making blades for skins 1..24", SKIN_TABLE);
    out = DefaultSkinLooks();
  }
  return out;
}

const std::vector<int>& ModelLibrary::StraightLengths() {
  static const std::vector<int> LENGTHS = [] {
    std::vector<int> v;
    for (int length = 1; length <= MAX_STRAIGHT; ++length) v.push_back(length);
    return v;
  }();
  return LENGTHS;
}

std::vector<std::string> ModelLibrary::RegisterAll() {
  const auto start = std::chrono::steady_clock::now();
  const std::string p = PREFIX;
  std::vector<std::string> names;
  for (const SkinLook& s : SkinLooks()) {
    const std::string name = p + "gear_" + std::to_string(s.id);
    Add(names, name, GearMesh::Build(GearStyle::ForSkin(s), name));
  }
  for (int k = FruitMesh::FIRST_KIND; k <= FruitMesh::LAST_KIND; ++k) {
    const std::string name = p + "fruit_" + std::to_string(k);
    Add(names, name, FruitMesh::Build(k, name));
  }
  // One unit long, for templates that scale it along z (its texture stretches with the scale).
  Add(names, p + "road", RoadMesh::Straight(1.0f, ROAD_WIDTH, p + "road"));
  for (int length : StraightLengths()) {
    const std::string name = p + "road_" + std::to_string(length);
    Add(names, name, RoadMesh::Straight(static_cast<float>(length), ROAD_WIDTH, name));
  }
  Add(names, p + "bend_left", RoadMesh::Bend(BendSide::Left, BEND_RADIUS, ROAD_WIDTH, p + "bend_left"));
  Add(names, p + "bend_right", RoadMesh::Bend(BendSide::Right, BEND_RADIUS, ROAD_WIDTH, p + "bend_right"));
  Add(names, p + "rail", RoadMesh::Rail(p + "rail"));
  Add(names, p + "saw", PropMeshes::Saw(p + "saw"));
  Add(names, p + "wall", PropMeshes::Wall(p + "wall"));
  Add(names, p + "spikes", PropMeshes::Spikes(6, ROAD_WIDTH, p + "spikes"));
  Add(names, p + "door_frame", PropMeshes::DoorFrame(p + "door_frame"));
  Add(names, p + "door_panel", PropMeshes::DoorPanel(p + "door_panel"));
  for (DoorPiece& piece : PropMeshes::DoorPieces(p + "door_piece")) {
    const std::string name = piece.mesh->name;
    Add(names, name, std::move(piece.mesh));
  }
  Add(names, p + "step", PropMeshes::Step(p + "step"));
  Add(names, p + "finish_arch", PropMeshes::FinishArch(p + "finish_arch"));
  Add(names, p + "finish_line", PropMeshes::FinishLine(p + "finish_line"));
  Add(names, p + "confetti", PropMeshes::Confetti(p + "confetti"));
  Add(names, p + "gold", PropMeshes::GoldBar(p + "gold"));
  Add(names, p + "diamond", PropMeshes::Diamond(p + "diamond"));
  Add(names, p + "key", PropMeshes::Key(p + "key"));
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  engine::Log::Info("ModelLibrary: {} models made in {:.1f} ms", names.size(), ms);
  return names;
}

void RegisterModels() { ModelLibrary::RegisterAll(); }

}  // namespace brevo

#include "game/play/models/ModelLibrary.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "game/play/models/FruitMesh.hpp"
#include "game/play/models/GearMesh.hpp"
#include "game/play/models/PropMeshes.hpp"
#include "game/play/models/RoadMesh.hpp"

#include <functional>
#include <memory>

namespace brevo {
namespace {

constexpr const char* PREFIX = "Brevo/3DModels/";
constexpr const char* SKIN_TABLE = "Brevo/Config/SkinConfigs";

// The mesh is made the first time a scene asks for it: most runs use a few of the blades and road
// lengths, and making all of them would cost more than the rest of start-up together.
void Add(std::vector<std::string>& names, const std::string& name, std::function<std::shared_ptr<engine::Mesh>()> make) {
  engine::MeshLibrary::RegisterMaker(name, [name, make = std::move(make)]() -> std::shared_ptr<engine::Mesh> {
    auto mesh = make();
    if (!mesh) engine::Log::Error("ModelLibrary: no mesh made for {}", name);
    return mesh;
  });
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
  const std::string p = PREFIX;
  std::vector<std::string> names;
  for (const SkinLook& s : SkinLooks()) {
    const std::string name = p + "gear_" + std::to_string(s.id);
    Add(names, name, [style = GearStyle::ForSkin(s), name] { return GearMesh::Build(style, name); });
  }
  for (int k = FruitMesh::FIRST_KIND; k <= FruitMesh::LAST_KIND; ++k) {
    const std::string name = p + "fruit_" + std::to_string(k);
    Add(names, name, [k, name] { return FruitMesh::Build(k, name); });
  }
  // One unit long, for templates that scale it along z (its texture stretches with the scale).
  Add(names, p + "road", [name = p + "road"] { return RoadMesh::Straight(1.0f, ROAD_WIDTH, name); });
  for (int length : StraightLengths()) {
    const std::string name = p + "road_" + std::to_string(length);
    Add(names, name, [length, name] { return RoadMesh::Straight(static_cast<float>(length), ROAD_WIDTH, name); });
  }
  Add(names, p + "bend_left", [name = p + "bend_left"] { return RoadMesh::Bend(BendSide::Left, BEND_RADIUS, ROAD_WIDTH, name); });
  Add(names, p + "bend_right", [name = p + "bend_right"] { return RoadMesh::Bend(BendSide::Right, BEND_RADIUS, ROAD_WIDTH, name); });
  Add(names, p + "rail", [name = p + "rail"] { return RoadMesh::Rail(name); });
  Add(names, p + "saw", [name = p + "saw"] { return PropMeshes::Saw(name); });
  Add(names, p + "wall", [name = p + "wall"] { return PropMeshes::Wall(name); });
  Add(names, p + "hazard_bar", [name = p + "hazard_bar"] { return PropMeshes::HazardBar(name); });
  Add(names, p + "hazard_frame", [name = p + "hazard_frame"] { return PropMeshes::HazardFrame(name); });
  Add(names, p + "spikes", [name = p + "spikes"] { return PropMeshes::Spikes(6, ROAD_WIDTH, name); });
  Add(names, p + "door_frame", [name = p + "door_frame"] { return PropMeshes::DoorFrame(name); });
  Add(names, p + "door_panel", [name = p + "door_panel"] { return PropMeshes::DoorPanel(name); });
  // The pieces come out of one cut of the panel: made together when the first is asked for.
  const auto pieces = std::make_shared<std::vector<DoorPiece>>();
  for (int i = 0; i < PropMeshes::DOOR_COLUMNS * PropMeshes::DOOR_ROWS; ++i) {
    Add(names, p + "door_piece_" + std::to_string(i), [pieces, i, base = p + "door_piece"] {
      if (pieces->empty()) *pieces = PropMeshes::DoorPieces(base);
      return i < static_cast<int>(pieces->size()) ? (*pieces)[static_cast<std::size_t>(i)].mesh : nullptr;
    });
  }
  Add(names, p + "step", [name = p + "step"] { return PropMeshes::Step(name); });
  Add(names, p + "finish_arch", [name = p + "finish_arch"] { return PropMeshes::FinishArch(name); });
  Add(names, p + "finish_line", [name = p + "finish_line"] { return PropMeshes::FinishLine(name); });
  Add(names, p + "confetti", [name = p + "confetti"] { return PropMeshes::Confetti(name); });
  Add(names, p + "gold", [name = p + "gold"] { return PropMeshes::GoldBar(name); });
  Add(names, p + "diamond", [name = p + "diamond"] { return PropMeshes::Diamond(name); });
  Add(names, p + "key", [name = p + "key"] { return PropMeshes::Key(name); });
  engine::Log::Info("ModelLibrary: {} models registered, each made when first used", names.size());
  return names;
}

void RegisterModels() { ModelLibrary::RegisterAll(); }

}  // namespace brevo

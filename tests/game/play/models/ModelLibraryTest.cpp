#include "game/play/models/ModelLibrary.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/ObjectSlicer.hpp"
#include "engine/render/Texture.hpp"
#include "game/play/models/FruitMesh.hpp"
#include "game/play/models/GearMesh.hpp"
#include "game/play/models/ModelAssets.hpp"
#include "game/play/models/PropMeshes.hpp"
#include "game/play/models/RoadMesh.hpp"
#include "tests/game/play/models/MeshChecks.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

namespace brevo {
namespace {

const std::string MODELS = "Brevo/3DModels/";

class ModelLibraryTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    names_ = ModelLibrary::RegisterAll();
  }
  std::shared_ptr<engine::Mesh> Mesh(const std::string& name) { return engine::MeshLibrary::Get(MODELS + name); }
  std::vector<std::string> names_;
};

// The blades are made from the skin table the game ships; a table nested far too deep is refused
// with its name and the blades fall back to the default skins, as for any unreadable table.
class ModelLibrarySkinTableTest : public test::EngineTest {
 protected:
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Resources::SetRoot(BREVO_ASSETS_DIR);
    EngineTest::TearDown();
  }
  test::TempDir dir_;
};

TEST_F(ModelLibrarySkinTableTest, ADeeplyNestedSkinTableIsRefusedAndTheDefaultsUsed) {
  std::filesystem::create_directories(dir_.path() / "Brevo/Config");
  std::ofstream(dir_.path() / "Brevo/Config/SkinConfigs.json") << std::string(100000, '[') + std::string(100000, ']');
  engine::Resources::SetRoot(dir_.path().string());
  engine::Log::StartCapture();
  const std::vector<SkinLook> skins = ModelLibrary::SkinLooks();
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(skins.size(), DefaultSkinLooks().size());
  EXPECT_NE(log.find("resource Brevo/Config/SkinConfigs is not valid JSON"), std::string::npos) << log;
  EXPECT_NE(log.find("JSON nested deeper than 64 levels"), std::string::npos) << log;
}

// The blades are made before the tables load, so a huge table must cost one look at its size here,
// not a mesh per row.
TEST_F(ModelLibrarySkinTableTest, AnOversizedSkinTableIsRefusedBeforeAnyBladeIsMade) {
  std::string text = "[";
  for (int id = 1; id <= 700'000; ++id) text += (id > 1 ? ",{\"id\":" : "{\"id\":") + std::to_string(id) + "}";
  std::filesystem::create_directories(dir_.path() / "Brevo/Config");
  std::ofstream(dir_.path() / "Brevo/Config/SkinConfigs.json") << text << "]";
  engine::Resources::SetRoot(dir_.path().string());
  engine::Log::StartCapture();
  const std::vector<std::string> names = ModelLibrary::RegisterAll();
  const std::string log = engine::Log::StopCapture();
  const auto blades = std::count_if(names.begin(), names.end(),
                                    [](const std::string& n) { return n.find("/gear_") != std::string::npos; });
  EXPECT_EQ(blades, static_cast<std::ptrdiff_t>(DefaultSkinLooks().size()));
  EXPECT_NE(log.find("skin table Brevo/Config/SkinConfigs refused: 700000 rows, more than the 10000 skins"),
            std::string::npos) << log;
}

// Ids outside 1..MAX_SKIN_ID are left out; colours of any size are clamped, never converted unchecked.
TEST_F(ModelLibrarySkinTableTest, RowsOutOfRangeAreLeftOutAndColoursClamped) {
  std::filesystem::create_directories(dir_.path() / "Brevo/Config");
  std::ofstream(dir_.path() / "Brevo/Config/SkinConfigs.json")
      << R"([{"id":1,"type":2,"color":[1e22,-1e22,128.6]},{"id":429496730,"color":[1,2,3]},{"id":-4},)"
      << R"({"id":10000,"type":3,"color":[10,20,30]},{"id":2147483647}])";
  engine::Resources::SetRoot(dir_.path().string());
  engine::Log::StartCapture();
  const std::vector<SkinLook> skins = ModelLibrary::SkinLooks();
  const std::string log = engine::Log::StopCapture();
  ASSERT_EQ(skins.size(), 2u);
  EXPECT_EQ(skins[0].id, 1);
  EXPECT_EQ(skins[0].type, 2);
  EXPECT_EQ(skins[0].color, glm::ivec3(255, 0, 128));
  EXPECT_EQ(skins[1].id, MAX_SKIN_ID);
  EXPECT_EQ(skins[1].color, glm::ivec3(10, 20, 30));
  EXPECT_NE(log.find("skipped 3 skin row(s)"), std::string::npos) << log;
  // Any id, however made, gives a blade of 8 to 16 teeth.
  for (int id : {1, MAX_SKIN_ID, 429'496'730, 429'496'731, std::numeric_limits<int>::max()}) {
    const GearStyle style = GearStyle::ForSkin({id, 1, {1, 2, 3}});
    EXPECT_GE(style.teeth, 8) << id;
    EXPECT_LE(style.teeth, 16) << id;
  }
}

TEST_F(ModelLibraryTest, EveryModelIsAClosedOutwardSurfaceWithoutSlivers) {
  ASSERT_GT(names_.size(), 60u);
  for (const std::string& name : names_) {
    SCOPED_TRACE(name);
    auto m = engine::MeshLibrary::Get(name);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Validate());
    ASSERT_EQ(m->normals.size(), m->positions.size());
    const test::MeshReport r = test::CheckMesh(*m);
    EXPECT_GT(r.triangles, 10u);
    EXPECT_EQ(r.openEdges, 0) << r.firstProblem;
    EXPECT_EQ(r.misorientedEdges, 0) << r.firstProblem;
    EXPECT_EQ(r.degenerate, 0) << r.firstProblem;
    EXPECT_EQ(r.badNormals, 0) << r.firstProblem;
    EXPECT_GT(r.volume, 0.0);
  }
}

TEST_F(ModelLibraryTest, EverySkinHasItsOwnBladeAndMaterial) {
  const std::vector<SkinLook> skins = ModelLibrary::SkinLooks();
  ASSERT_EQ(skins.size(), 24u);
  std::set<std::pair<int, std::vector<float>>> looks;
  std::set<std::vector<float>> geometry;
  for (const SkinLook& s : skins) {
    const std::string name = "gear_" + std::to_string(s.id);
    SCOPED_TRACE(name);
    auto m = Mesh(name);
    ASSERT_NE(m, nullptr);
    const std::size_t tris = m->indexCount() / 3;
    EXPECT_GE(tris, 300u);
    EXPECT_LE(tris, 2000u);
    auto material = engine::Material::Load(MODELS + name);
    EXPECT_FALSE(material->isFallback);
    const GearStyle style = GearStyle::ForSkin(s);
    looks.insert({style.teeth, {style.body.r, style.body.g, style.body.b}});
    std::vector<float> shape;
    for (const auto& p : m->positions) shape.insert(shape.end(), {p.x, p.y, p.z});
    shape.push_back(m->colors.front().r);
    geometry.insert(shape);
  }
  EXPECT_EQ(looks.size(), skins.size()) << "two skins share teeth and colour";
  EXPECT_EQ(geometry.size(), skins.size()) << "two skins share a blade";
}

// The store icons and the blade agree on the tooth count; count the tips round the rim.
TEST_F(ModelLibraryTest, BladeShowsItsTeethAndLiesInTheRollingPlane) {
  for (int id : {1, 3, 4, 6, 13}) {
    SkinLook s;
    s.id = id;
    s.type = 1 + id % 4;
    const GearStyle style = GearStyle::ForSkin(s);
    auto m = GearMesh::Build(style, "probe");
    SCOPED_TRACE(id);
    std::vector<float> tips;
    for (const auto& p : m->positions) {
      if (std::hypot(p.y, p.z) > style.radius - 0.004f) tips.push_back(std::atan2(p.z, p.y));
    }
    std::sort(tips.begin(), tips.end());
    const float step = 6.2831853f / static_cast<float>(style.teeth);
    int clusters = tips.empty() ? 0 : 1;
    for (std::size_t i = 1; i < tips.size(); ++i) clusters += tips[i] - tips[i - 1] > step * 0.4f;
    if (clusters > 1 && tips.back() - tips.front() > 6.2831853f - step * 0.4f) --clusters;  // wrapped round
    EXPECT_EQ(clusters, style.teeth);
    // Thin along X (the spin axis), round in YZ.
    const engine::Bounds b = m->bounds();
    for (float e : {b.extents.y, b.extents.z}) {
      EXPECT_LE(e, style.radius + 1e-4f);
      EXPECT_GT(e, style.radius - style.toothDepth * 0.5f);
    }
    EXPECT_NEAR(b.extents.x, style.hubThickness * 0.5f, 1e-4f);
  }
}

TEST_F(ModelLibraryTest, EveryFruitHasAMeshASkinAndAFleshMaterial) {
  std::size_t largest = 0;
  for (int k = FruitMesh::FIRST_KIND; k <= FruitMesh::LAST_KIND; ++k) {
    const std::string id = std::to_string(k);
    SCOPED_TRACE(FruitMesh::KindName(k));
    auto m = Mesh("fruit_" + id);
    ASSERT_NE(m, nullptr);
    const std::size_t tris = m->indexCount() / 3;
    EXPECT_GE(tris, 500u);
    EXPECT_LE(tris, 2000u);
    largest = std::max(largest, tris);
    const engine::Bounds b = m->bounds();
    EXPECT_LT(glm::length(b.center), 0.25f) << "a fruit is centred on its origin";
    EXPECT_GT(b.extents.y, 0.1f);
    EXPECT_LT(std::max({b.extents.x, b.extents.y, b.extents.z}), 0.8f);
    for (const std::string& material : {"fruit_" + id, "SkinMaterial" + id}) {
      auto mat = engine::Material::Load(MODELS + material);
      EXPECT_FALSE(mat->isFallback) << material;
      EXPECT_NE(mat->texture, nullptr) << material;
    }
    for (const auto& uv : m->uvs) {
      ASSERT_GE(uv.y, 0.0f);
      ASSERT_LE(uv.y, 1.0f);
    }
  }
  EXPECT_GE(largest, 1800u) << "the slicing benchmark wants one fruit near 2000 triangles";
  EXPECT_EQ(FruitMesh::Build(0, "none"), nullptr);
  EXPECT_EQ(FruitMesh::Build(17, "none"), nullptr);
}

// The blade cuts fruit with a vertical plane along the road wherever it passes.
TEST_F(ModelLibraryTest, EveryFruitCutsIntoTwoClosedHalves) {
  for (int k = FruitMesh::FIRST_KIND; k <= FruitMesh::LAST_KIND; ++k) {
    auto m = Mesh("fruit_" + std::to_string(k));
    ASSERT_NE(m, nullptr);
    const double whole = test::SignedVolume(*m);
    for (float x : {0.0f, 0.07f, -0.13f}) {
      SCOPED_TRACE(std::string(FruitMesh::KindName(k)) + " at x " + std::to_string(x));
      const auto halves = engine::ObjectSlicer::SliceMesh(*m, {{x, 0, 0}, {1, 0, 0}});
      ASSERT_TRUE(halves.has_value());
      // The halves' volumes add up to the fruit's only when the cut faces close them.
      const double sum = test::SignedVolume(*halves->upper) + test::SignedVolume(*halves->lower);
      EXPECT_GT(test::SignedVolume(*halves->upper), 0.0);
      EXPECT_GT(test::SignedVolume(*halves->lower), 0.0);
      EXPECT_NEAR(sum, whole, whole * 1e-3);
    }
  }
}

TEST_F(ModelLibraryTest, StepMaterialsParseAndClimbInColour) {
  glm::vec3 previous(-1.0f);
  for (int n = 1; n <= ModelAssets::STEP_COUNT; ++n) {
    SCOPED_TRACE(n);
    auto mat = engine::Material::Load(MODELS + "Step " + std::to_string(n));
    ASSERT_FALSE(mat->isFallback);
    ASSERT_NE(mat->texture, nullptr);
    const glm::vec3 c = ModelAssets::StepColor(n);
    EXPECT_GT(glm::length(c - previous), 0.02f);
    previous = c;
  }
  EXPECT_NE(Mesh("step"), nullptr);
}

TEST_F(ModelLibraryTest, TwoGenerationsGiveTheSameVertices) {
  std::vector<std::shared_ptr<engine::Mesh>> first;
  for (const auto& n : names_) first.push_back(engine::MeshLibrary::Get(n));
  const std::vector<std::string> again = ModelLibrary::RegisterAll();
  ASSERT_EQ(again, names_);
  for (std::size_t i = 0; i < names_.size(); ++i) {
    SCOPED_TRACE(names_[i]);
    auto b = engine::MeshLibrary::Get(names_[i]);
    ASSERT_NE(first[i], b) << "a fresh mesh each time";
    EXPECT_EQ(first[i]->positions, b->positions);
    EXPECT_EQ(first[i]->normals, b->normals);
    EXPECT_EQ(first[i]->uvs, b->uvs);
    EXPECT_EQ(first[i]->colors, b->colors);
    EXPECT_EQ(first[i]->subMeshes, b->subMeshes);
  }
}

TEST_F(ModelLibraryTest, BendsTurnAboutTheirDocumentedPivot) {
  struct Case {
    const char* name;
    float pivotX;
    float endX;
  };
  const float r = ModelLibrary::BEND_RADIUS, half = ModelLibrary::ROAD_WIDTH * 0.5f;
  for (const Case& c : {Case{"bend_left", -r, -r}, Case{"bend_right", r, r}}) {
    SCOPED_TRACE(c.name);
    auto m = Mesh(c.name);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->subMeshCount(), 2) << "surface and rails";
    for (std::uint32_t i : m->subMeshes[0]) {
      const glm::vec3 p = m->positions[i];
      const float d = std::hypot(p.x - c.pivotX, p.z);
      ASSERT_GE(d, r - half - 1e-3f);
      ASSERT_LE(d, r + half + 1e-3f);
      ASSERT_LE(p.y, 1e-5f);
    }
    // The piece starts across the origin and ends a quarter turn later, across the road at x = endX.
    EXPECT_NEAR(m->bounds().max().z, r + half, 1e-3f);
    EXPECT_NEAR(c.pivotX < 0 ? m->bounds().min().x : m->bounds().max().x, c.endX, 1e-3f);
  }
  struct Straight {
    const char* name;
    float length;
  };
  for (const Straight& s : {Straight{"road", 1.0f}, Straight{"road_10", 10.0f}, Straight{"road_37", 37.0f}}) {
    SCOPED_TRACE(s.name);
    auto straight = Mesh(s.name);
    ASSERT_NE(straight, nullptr);
    ASSERT_EQ(straight->subMeshCount(), 2);
    EXPECT_NEAR(straight->bounds().min().z, 0.0f, 1e-5f);
    EXPECT_NEAR(straight->bounds().max().z, s.length, 1e-4f);
    EXPECT_NEAR(straight->bounds().max().y, RoadMesh::RAIL_HEIGHT, 1e-5f);
    EXPECT_NEAR(straight->bounds().min().y, -RoadMesh::THICKNESS, 1e-5f);
    EXPECT_NEAR(straight->bounds().extents.x, ModelLibrary::ROAD_WIDTH * 0.5f, 1e-5f);
    // The surface's v runs in road units, so the texture keeps its scale whatever the length.
    float maxV = 0.0f;
    for (std::uint32_t i : straight->subMeshes[0]) maxV = std::max(maxV, straight->uvs[i].y);
    EXPECT_NEAR(maxV, s.length, 1e-4f);
  }
}

TEST_F(ModelLibraryTest, DoorPiecesTileThePanel) {
  const std::vector<DoorPiece> pieces = PropMeshes::DoorPieces("piece");
  ASSERT_GE(pieces.size(), 6u);
  ASSERT_LE(pieces.size(), 12u);
  double volume = 0.0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(engine::MeshLibrary::Has(MODELS + "door_piece_" + std::to_string(i)));
    const double v = test::SignedVolume(*pieces[i].mesh);
    EXPECT_GT(v, 0.0);
    volume += v;
    const glm::vec3 lo = pieces[i].mesh->bounds().min() + pieces[i].offset;
    const glm::vec3 hi = pieces[i].mesh->bounds().max() + pieces[i].offset;
    EXPECT_GE(lo.x, -PropMeshes::DOOR_WIDTH * 0.5f - 1e-4f);
    EXPECT_LE(hi.x, PropMeshes::DOOR_WIDTH * 0.5f + 1e-4f);
    EXPECT_GE(lo.y, -1e-4f);
    EXPECT_LE(hi.y, PropMeshes::DOOR_HEIGHT + 1e-4f);
  }
  EXPECT_NEAR(volume, PropMeshes::DOOR_WIDTH * PropMeshes::DOOR_HEIGHT * PropMeshes::DOOR_DEPTH, 1e-4);
}

TEST_F(ModelLibraryTest, PropsThatCarryNoTextureHaveAMaterial) {
  for (const char* material : {"Road", "Rail", "Props", "Confetti", "Finish", "Gold", "Diamond"}) {
    SCOPED_TRACE(material);
    EXPECT_FALSE(engine::Material::Load(MODELS + material)->isFallback);
  }
  for (const char* mesh : {"saw", "wall", "spikes", "door_frame", "door_panel", "finish_arch", "finish_line", "confetti",
                           "gold", "diamond", "key", "rail", "road", "road_1", "road_100"}) {
    EXPECT_TRUE(engine::MeshLibrary::Has(MODELS + mesh)) << mesh;
  }
}

}  // namespace
}  // namespace brevo

#include "engine/render/Mesh.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace brevo::test {
namespace {

class MeshTest : public EngineTest {};

void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(MeshTest, RendererBoundsFollowTheTransformAndTheParent) {
  auto* parent = engine::GameObject::Create("parent");
  parent->transform()->SetPosition({5, 0, 0});
  auto* go = engine::GameObject::Create("child", parent->transform());
  go->transform()->SetLocalScale({2, 1, 1});
  go->transform()->SetLocalEulerAngles({0, 90, 0});
  go->transform()->SetLocalPosition({0, 1, 0});
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::MeshLibrary::MakeCube());
  const engine::Bounds b = r->bounds();
  ExpectVec(b.center, {5, 1, 0});
  // Scaled along local X, then turned a quarter about Y: the long side lies along Z.
  ExpectVec(b.extents, {0.5f, 0.5f, 1.0f});
  EXPECT_TRUE(b.Contains({5, 1, 0.9f}));
  EXPECT_FALSE(b.Contains({5.9f, 1, 0}));
}

TEST_F(MeshTest, RendererUsesTheMeshFilterWhenItHasNoMeshOfItsOwn) {
  auto* go = engine::GameObject::Create("obj");
  auto* f = go->AddComponent<engine::MeshFilter>();
  auto* r = go->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(r->mesh(), nullptr);
  ASSERT_TRUE(f->SetMesh("Sphere"));
  EXPECT_EQ(r->mesh(), f->mesh);
  ExpectVec(r->bounds().extents, {0.5f, 0.5f, 0.5f});
}

TEST_F(MeshTest, RecalculatedNormalsPointOutOfACounterClockwiseTriangle) {
  engine::Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.subMeshes = {{0, 1, 2}};
  m.RecalculateNormals();
  ASSERT_EQ(m.normals.size(), 3u);
  for (const auto& n : m.normals) ExpectVec(n, {0, 0, 1});
}

TEST_F(MeshTest, LibraryPrefersRegisteredMeshesAndForgetsUnregistered) {
  auto mesh = engine::MeshLibrary::MakeCube(3.0f);
  engine::MeshLibrary::Register("Brevo/3DModels/test_gear", mesh);
  EXPECT_EQ(engine::MeshLibrary::Get("Brevo/3DModels/test_gear"), mesh);
  EXPECT_TRUE(engine::MeshLibrary::Unregister("Brevo/3DModels/test_gear"));
  engine::Log::StartCapture();
  EXPECT_EQ(engine::MeshLibrary::Get("Brevo/3DModels/test_gear"), nullptr);
  EXPECT_TRUE(engine::Log::Captured("mesh not found: Brevo/3DModels/test_gear"));
  engine::Log::StopCapture();
}

TEST_F(MeshTest, ParsesAMeshFileWithSubMeshes) {
  const auto m = engine::MeshLibrary::Parse(
      R"({"positions":[0,0,0, 2,0,0, 0,4,0, 2,4,0], "colors":[1,0,0,1, 1,0,0,1, 0,1,0,1, 0,1,0,1],
          "subMeshes":[[0,1,2],[1,3,2]]})",
      "inline");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->normals.size(), 4u) << "normals are computed when absent";
  ExpectVec(m->bounds().center, {1, 2, 0});
  ExpectVec(m->bounds().extents, {1, 2, 0});
}

struct BrokenMesh {
  const char* text;
  const char* expected;  // part of the logged line
};

class BrokenMeshTest : public MeshTest, public ::testing::WithParamInterface<BrokenMesh> {};

TEST_P(BrokenMeshTest, IsLoggedWithItsNameAndGivesNothing) {
  engine::Log::StartCapture();
  EXPECT_EQ(engine::MeshLibrary::Parse(GetParam().text, "Brevo/3DModels/broken"), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("mesh Brevo/3DModels/broken"), std::string::npos) << log;
  EXPECT_NE(log.find(GetParam().expected), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenMeshTest,
    ::testing::Values(BrokenMesh{"{\"positions\": [0,0", "not valid JSON"},
                      BrokenMesh{"[1,2,3]", "expected an object"},
                      BrokenMesh{R"({"positions":[0,0,0,1,0], "indices":[0,1,2]})", "3 per vertex"},
                      BrokenMesh{R"({"positions":[0,0,0,1,0,0,0,1,0], "indices":[0,1,5]})", "out of range"},
                      BrokenMesh{R"({"positions":[0,0,0,1,0,0,0,1,0], "indices":[0,1]})", "not a multiple of 3"},
                      BrokenMesh{R"({"positions":[0,0,0,1,0,0,0,1,0], "indices":[0,-1,2]})", "non-negative"},
                      BrokenMesh{R"({"positions":[0,0,0,1,0,0,0,1,0], "uvs":[0,0], "indices":[0,1,2]})", "1 uvs"},
                      BrokenMesh{R"({"positions":[0,0,0,1,0,0,0,1,0]})", "needs"}));

TEST_F(MeshTest, LoadsMeshFilesFromTheAssetsFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Brevo/3DModels");
  {
    std::ofstream out(dir.path() / "Brevo/3DModels/tri.mesh.json");
    out << R"({"positions":[0,0,0, 1,0,0, 0,1,0], "indices":[0,1,2]})";
  }
  const std::string oldRoot = engine::Resources::root();
  engine::Resources::SetRoot(dir.path().string());
  const auto m = engine::MeshLibrary::Get("Brevo/3DModels/tri");
  engine::MeshLibrary::ClearLoaded();
  engine::Resources::SetRoot(oldRoot);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vertexCount(), 3u);
}

}  // namespace
}  // namespace brevo::test

#include "engine/render/ObjectSlicer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/geometry/ConvexHull.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "tests/engine/geometry/TestShapes.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

std::shared_ptr<engine::Mesh> ToMesh(const MeshArrays& arrays, std::string name = "shape") {
  auto m = std::make_shared<engine::Mesh>();
  m->name = std::move(name);
  m->positions = arrays.positions;
  m->normals = arrays.normals;
  m->uvs = arrays.uvs;
  m->colors = arrays.colors;
  m->subMeshes = arrays.subMeshes;
  m->MarkChanged();
  return m;
}

struct Snapshot {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::vector<std::uint32_t>> subMeshes;
  explicit Snapshot(const engine::Mesh& m) : positions(m.positions), normals(m.normals), uvs(m.uvs), colors(m.colors), subMeshes(m.subMeshes) {}
  bool operator==(const Snapshot&) const = default;
};

class ObjectSlicerTest : public EngineTest {};

TEST_F(ObjectSlicerTest, MakesTwoObjectsBesideTheSourceWithItsMaterialsAndTheCapMaterial) {
  auto* parent = engine::GameObject::Create("Level");
  parent->transform()->SetPosition({0, 0, 10});
  auto* fruit = engine::GameObject::Create("Apple", parent->transform());
  fruit->SetTag("Fruit");
  fruit->transform()->SetLocalPosition({1, 0.5f, 2});
  fruit->transform()->SetLocalEulerAngles({0, 90, 0});
  fruit->transform()->SetLocalScale({2, 2, 2});
  const std::shared_ptr<engine::Mesh> mesh = ToMesh(*Sphere(0.5f, 32, 32));
  auto* renderer = fruit->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  auto skin = std::make_shared<engine::Material>(engine::ShaderKind::Lit, glm::vec4(1, 0, 0, 1));
  auto pulp = std::make_shared<engine::Material>(engine::ShaderKind::Lit, glm::vec4(1, 1, 0, 1));
  renderer->SetMaterial(skin);
  const Snapshot before(*mesh);

  // World plane x = 1.3: through the fruit, whose centre is at x = 1.
  const auto halves = engine::ObjectSlicer::Slice(fruit, {1.3f, 0.5f, 12}, {1, 0, 0}, {}, pulp);
  ASSERT_TRUE(halves.has_value());
  for (engine::GameObject* half : {halves->first, halves->second}) {
    SCOPED_TRACE(half->name());
    EXPECT_EQ(half->parentObject(), parent);
    EXPECT_NE(half->tag(), "Fruit");
    EXPECT_EQ(half->transform()->position(), fruit->transform()->position());
    EXPECT_EQ(half->transform()->lossyScale(), fruit->transform()->lossyScale());
    auto* filter = half->GetComponent<engine::MeshFilter>();
    auto* r = half->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(filter && r && filter->mesh);
    EXPECT_EQ(r->mesh(), filter->mesh);
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[0], skin);
    EXPECT_EQ(r->sharedMaterials()[1], pulp);
  }
  // Upper is on the side the normal points to; the plane splits the world bounds at x = 1.3.
  EXPECT_NEAR(halves->first->GetComponent<engine::MeshRenderer>()->bounds().min().x, 1.3f, 1e-4f);
  EXPECT_NEAR(halves->second->GetComponent<engine::MeshRenderer>()->bounds().max().x, 1.3f, 1e-4f);
  EXPECT_NEAR(halves->second->GetComponent<engine::MeshRenderer>()->bounds().min().x, 0.0f, 1e-4f);
  // The source is untouched and keeps its own mesh and material.
  EXPECT_EQ(renderer->mesh(), mesh);
  EXPECT_EQ(renderer->sharedMaterial(), skin);
  EXPECT_TRUE(Snapshot(*mesh) == before);
}

TEST_F(ObjectSlicerTest, APlaneThatMissesCreatesNothing) {
  auto* fruit = engine::GameObject::Create("Apple");
  fruit->AddComponent<engine::MeshFilter>()->mesh = ToMesh(*Cube());
  fruit->AddComponent<engine::MeshRenderer>();
  const std::size_t roots = fruit->scene()->rootCount();
  EXPECT_FALSE(engine::ObjectSlicer::Slice(fruit, {3, 0, 0}, {1, 0, 0}, {}, nullptr).has_value());
  EXPECT_EQ(fruit->scene()->rootCount(), roots);
  auto* empty = engine::GameObject::Create("Nothing");
  EXPECT_FALSE(engine::ObjectSlicer::Slice(empty, {0, 0, 0}, {1, 0, 0}, {}, nullptr).has_value());
}

// A half made for a run that draws nothing has the drawn half's shape to the bit (the collider and
// the bounds are made from it) and none of the source's texture points and colours.
TEST_F(ObjectSlicerTest, AHalfOfShapeOnlyHasTheDrawnHalfsShapeAndNoTextureOrColours) {
  const std::shared_ptr<engine::Mesh> sphere = ToMesh(*Sphere(0.5f, 32, 32), "sphere");
  const std::shared_ptr<engine::Mesh> torus = ToMesh(*Torus(0.5f, 0.2f, 24, 12), "torus");
  ASSERT_FALSE(sphere->colors.empty());
  const struct {
    const engine::Mesh* mesh;
    engine::SlicePlane plane;
  } cases[] = {
      {sphere.get(), {{0.1f, 0.0f, 0.0f}, {1, 0, 0}}},
      {sphere.get(), {{0.0f, 0.3f, 0.1f}, {0.3f, 1.0f, -0.2f}}},
      {torus.get(), {{0.0f, 0.0f, 0.0f}, {0, 0, 1}}},
      {torus.get(), {{0.45f, 0.0f, 0.0f}, {1, 0.1f, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mesh->name + " cut along " + std::to_string(c.plane.normal.x) + ", " + std::to_string(c.plane.normal.y));
    const auto drawn = engine::ObjectSlicer::SliceMesh(*c.mesh, c.plane);
    const auto shape = engine::ObjectSlicer::SliceMesh(*c.mesh, c.plane, {}, engine::HalfDetail::ShapeOnly);
    ASSERT_TRUE(drawn && shape);
    for (auto [d, s] : {std::pair{drawn->upper, shape->upper}, std::pair{drawn->lower, shape->lower}}) {
      SCOPED_TRACE(s->name);
      EXPECT_EQ(s->name, d->name);
      EXPECT_EQ(s->positions, d->positions);
      EXPECT_EQ(s->subMeshes, d->subMeshes);
      EXPECT_EQ(s->bounds().center, d->bounds().center);
      EXPECT_EQ(s->bounds().extents, d->bounds().extents);
      EXPECT_EQ(s->normals, d->normals);
      EXPECT_EQ(d->normals.size(), d->positions.size());
      EXPECT_EQ(d->colors.size(), c.mesh->colors.empty() ? 0u : d->positions.size());
      EXPECT_TRUE(s->colors.empty());
      // The cap keeps its own texture points (it comes last); the skin's are left at zero.
      ASSERT_EQ(s->uvs.size(), s->positions.size());
      EXPECT_EQ(s->uvs.back(), d->uvs.back());
      EXPECT_NE(s->uvs, d->uvs);
      EXPECT_EQ(*std::max_element(s->uvs.begin(), s->uvs.begin() + 8,
                                  [](const glm::vec2& a, const glm::vec2& b) { return glm::length(a) < glm::length(b); }),
                glm::vec2(0.0f));
    }
  }
}

// A half's collider hull may skip the cap's copies of the outline (they come last); the hull is the
// same, and an edit of the mesh forgets which vertices were copies.
TEST_F(ObjectSlicerTest, AHalfLeavesItsCapCopiesOutOfItsShapeUntilItIsEdited) {
  const std::shared_ptr<engine::Mesh> sphere = ToMesh(*Sphere(0.5f, 32, 32), "sphere");
  EXPECT_EQ(sphere->distinctPositions().size(), sphere->positions.size());
  const auto halves = engine::ObjectSlicer::SliceMesh(*sphere, {{0.1f, 0.05f, 0.0f}, {1.0f, 0.2f, 0.0f}});
  ASSERT_TRUE(halves);
  for (const std::shared_ptr<engine::Mesh>& half : {halves->upper, halves->lower}) {
    SCOPED_TRACE(half->name);
    const std::size_t distinct = half->distinctPositions().size();
    EXPECT_LT(distinct, half->positions.size());
    for (std::size_t i = distinct; i < half->positions.size(); ++i) {
      EXPECT_NE(std::find(half->positions.begin(), half->positions.begin() + static_cast<std::ptrdiff_t>(distinct),
                          half->positions[i]),
                half->positions.begin() + static_cast<std::ptrdiff_t>(distinct))
          << "vertex " << i << " is no copy";
    }
    EXPECT_EQ(engine::ConvexHull::Build(half->distinctPositions()).points(),
              engine::ConvexHull::Build(half->positions).points());
    half->MarkChanged();
    EXPECT_EQ(half->distinctPositions().size(), half->positions.size());
  }
}

}  // namespace
}  // namespace brevo::test

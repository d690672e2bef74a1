#include "engine/physics/MeshCollider.hpp"

#include "engine/core/Log.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

using engine::MeshCollider;

// The corners of a unit cube around the origin, plus points inside that the hull must drop.
std::vector<glm::vec3> CubePoints() {
  std::vector<glm::vec3> pts;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) pts.push_back({x, y, z});
  pts.push_back({0, 0, 0});
  pts.push_back({0.1f, -0.2f, 0.3f});
  return pts;
}

// A flat square of side 1 in the x-z plane, as two triangles facing up.
void Quad(std::vector<glm::vec3>& v, std::vector<std::uint32_t>& i) {
  v = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  i = {0, 2, 1, 0, 3, 2};
}

class MeshColliderTest : public PhysicsTest {
 protected:
  void TearDown() override {
    MeshCollider::SetMeshSource(nullptr);
    PhysicsTest::TearDown();
  }
  // A body whose only collider is a mesh collider with these points, dropped from y.
  engine::Rigidbody* MeshBody(std::vector<glm::vec3> pts, std::vector<std::uint32_t> idx, bool convex, float y = 2) {
    engine::GameObject* go = Object("Half", {0, y, 0}, "Fruit");
    auto* mc = go->AddComponent<MeshCollider>();
    mc->SetConvex(convex);
    mc->SetMesh(std::move(pts), std::move(idx));
    return go->AddComponent<engine::Rigidbody>();
  }
};

TEST_F(MeshColliderTest, AConvexHullFromAMeshsPointsCollidesAndRests) {
  auto* floorLog = Floor()->AddComponent<ContactLog>();
  engine::Rigidbody* half = MeshBody(CubePoints(), {}, true);
  half->transform()->SetLocalScale({2, 1, 2});
  Steps(150);
  // The hull keeps a thin margin around its points.
  EXPECT_NEAR(half->transform()->position().y, 0.5f, 0.03f);
  EXPECT_EQ(floorLog->Count("CollisionEnter Fruit"), 1);
}

// The shape a collider hands the physics, built without a world.
class ShapeProbe : public MeshCollider {
 public:
  using MeshCollider::CreateShape;
};

std::vector<glm::vec3> ShapePoints(const btCollisionShape* shape) {
  std::vector<glm::vec3> out;
  if (const auto* hull = dynamic_cast<const btConvexHullShape*>(shape)) {
    for (int i = 0; i < hull->getNumPoints(); ++i) {
      const btVector3& p = hull->getUnscaledPoints()[i];
      out.push_back({static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())});
    }
  }
  return out;
}

// A hull built already is the shape as it stands: its corners in their order, scaled, with no hull
// pass of the collider's own over them; what is not a usable hull goes through that pass.
TEST_F(MeshColliderTest, AGivenHullIsTakenAsItIsAndAnythingElseGoesThroughTheHullPass) {
  const std::vector<glm::vec3> octahedron = {{0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {-0.5f, 0, 0}, {0, 0, 0.5f}, {0, -0.5f, 0}};
  const glm::vec3 scale(2, 1, 3);
  struct Case {
    std::string name;
    std::function<void(MeshCollider&)> give;
    std::size_t corners;  // of the shape built; 0: more than were given (thickened)
    bool asGiven;         // exactly the given corners, in their order, scaled
    std::string logged;   // empty: nothing
  };
  const Case cases[] = {
      {"given hull", [&](MeshCollider& c) { c.SetHull(octahedron); }, 6, true, ""},
      // Plain points after a hull are points again: the two inside the cube are dropped.
      {"given hull, then plain points", [&](MeshCollider& c) { c.SetHull(octahedron), c.SetMesh(CubePoints()); }, 8, false, ""},
      // Three corners span no volume: thickened like any flat set of points.
      {"too few corners for a hull", [&](MeshCollider& c) { c.SetHull({octahedron[0], octahedron[1], octahedron[2]}); }, 0,
       false, "has no volume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* probe = Object("Half " + c.name, {0, 2, 0})->AddComponent<ShapeProbe>();
    c.give(*probe);
    engine::Log::StartCapture();
    const std::unique_ptr<btCollisionShape> shape = probe->CreateShape({scale, true});
    if (c.logged.empty()) EXPECT_EQ(engine::Log::StopCapture(), "");
    else EXPECT_TRUE(engine::Log::Captured(c.logged)) << engine::Log::StopCapture();
    engine::Log::StopCapture();
    ASSERT_NE(shape, nullptr);
    const std::vector<glm::vec3> points = ShapePoints(shape.get());
    if (c.corners == 0) EXPECT_GT(points.size(), 3u);
    else EXPECT_EQ(points.size(), c.corners);
    if (c.asGiven) {
      ASSERT_EQ(points.size(), octahedron.size());
      for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i], octahedron[i] * scale) << i;
    }
  }
  // And the given hull collides like any other.
  auto* floorLog = Floor()->AddComponent<ContactLog>();
  engine::GameObject* go = Object("Half", {0, 2, 0}, "Fruit");
  go->AddComponent<MeshCollider>()->SetHull(octahedron);
  auto* body = go->AddComponent<engine::Rigidbody>();
  Steps(150);
  EXPECT_EQ(floorLog->Count("CollisionEnter Fruit"), 1);
  EXPECT_GT(body->transform()->position().y, 0.0f);
}

TEST_F(MeshColliderTest, ATriangleMeshMakesAStaticRoad) {
  engine::GameObject* road = Object("Road", {0, 0, 0}, "Bg");
  std::vector<glm::vec3> v;
  std::vector<std::uint32_t> i;
  Quad(v, i);
  road->AddComponent<MeshCollider>()->SetMesh(v, i);
  road->transform()->SetLocalScale({3, 1, 10});
  engine::Rigidbody* ball = Ball({1.2f, 1, 4});
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  engine::Rigidbody* off = Ball({2.0f, 1, 0});  // beyond the road's 1.5 half width
  Steps(100);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  EXPECT_EQ(log->Count("CollisionEnter Bg"), 1);
  EXPECT_LT(off->transform()->position().y, -1.0f);
}

TEST_F(MeshColliderTest, ANonConvexMeshOnAMovingBodyFallsBackToItsHull) {
  Floor();
  engine::Log::StartCapture();
  engine::Rigidbody* body = MeshBody(CubePoints(), {0, 1, 2, 1, 2, 3}, false);
  Steps(150);
  EXPECT_TRUE(engine::Log::Captured("a moving body needs a convex mesh"));
  engine::Log::StopCapture();
  EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(MeshColliderTest, BadMeshesAreLoggedAndGetASafeShape) {
  struct Case {
    std::string name;
    std::vector<glm::vec3> points;
    std::vector<std::uint32_t> indices;
    bool convex;
    std::string logged;
    // y of the body at rest on the floor (for a broken road: of the ball's bottom on it); NAN when it
    // has no shape and falls.
    float restsAt;
  };
  std::vector<glm::vec3> flat = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  const Case cases[] = {
      {"flat hull", flat, {}, true, "has no volume", 0.0f},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, {}, true, "has no volume", 0.0f},
      {"broken triangles", CubePoints(), {0, 1, 99}, false, "do not make triangles", 0.0f},
      {"no vertices", {}, {}, true, "no mesh with vertices", NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    engine::GameObject* floor = Floor();
    engine::Rigidbody* body = MeshBody(c.points, c.indices, c.convex);
    if (!c.convex) {
      // A triangle mesh is only built for a static collider: make the floor the mesh instead.
      engine::DestroyImmediate(body->gameObject());
      engine::DestroyImmediate(floor);
      engine::GameObject* road = Object("Road", {0, -0.5f, 0}, "Bg");
      engine::Log::StartCapture();
      auto* mc = road->AddComponent<MeshCollider>();
      mc->SetMesh(c.points, c.indices);
      body = Ball({0, 2, 0});
      Steps(100);
      EXPECT_TRUE(engine::Log::Captured(c.logged));
      engine::Log::StopCapture();
      EXPECT_NEAR(body->transform()->position().y, c.restsAt + 0.5f, 0.03f);
      continue;
    }
    engine::Log::StartCapture();
    Steps(100);
    EXPECT_TRUE(engine::Log::Captured(c.logged)) << engine::Log::StopCapture();
    engine::Log::StopCapture();
    if (std::isnan(c.restsAt)) {
      EXPECT_LT(body->transform()->position().y, -5.0f);
    } else {
      EXPECT_NEAR(body->transform()->position().y, c.restsAt, 0.03f);
    }
  }
}

TEST_F(MeshColliderTest, TheMeshSourceSuppliesMeshesByPathOrTheObjectsOwn) {
  std::vector<std::string> asked;
  MeshCollider::SetMeshSource([&asked](const engine::GameObject& owner, std::string_view path,
                                       engine::MeshShapeData& out) {
    asked.push_back(owner.name() + ":" + std::string(path));
    if (path == "3DModels/missing") return false;
    out.vertices = CubePoints();
    return true;
  });
  Floor();
  struct Case {
    std::string path;
    bool found;
  };
  std::vector<engine::Rigidbody*> bodies;
  for (const Case& c : {Case{"3DModels/fruit_3", true}, Case{"", true}, Case{"3DModels/missing", false}}) {
    engine::GameObject* go = Object("Fruit" + std::to_string(bodies.size()), {3.0f * bodies.size(), 2, 0});
    auto* mc = go->AddComponent<MeshCollider>();
    mc->SetConvex(true);
    if (!c.path.empty()) mc->SetMeshPath(c.path);
    bodies.push_back(go->AddComponent<engine::Rigidbody>());
  }
  Steps(120);
  EXPECT_EQ(asked, (std::vector<std::string>{"Fruit0:3DModels/fruit_3", "Fruit1:", "Fruit2:3DModels/missing"}));
  EXPECT_NEAR(bodies[0]->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(bodies[1]->transform()->position().y, 0.5f, 0.03f);
  EXPECT_LT(bodies[2]->transform()->position().y, -5.0f);
}

}  // namespace
}  // namespace brevo::test

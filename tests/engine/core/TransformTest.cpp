#include "engine/core/Transform.hpp"

#include "engine/core/GameObject.hpp"
#include "tests/support/EngineFixture.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

using brevo::test::EngineTest;
using namespace engine;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                      << b.y << "," << b.z;
}

TEST_F(EngineTest, ChildFollowsParentPlacement) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent->transform());
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  child->transform()->SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +Z (forward) onto +X.
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->forward(), {1, 0, 0});
  ExpectNear(child->transform()->lossyScale(), {2, 2, 2});

  child->transform()->SetPosition({10, 0, 4});
  ExpectNear(child->transform()->localPosition(), {-2, 0, 0});
}

TEST_F(EngineTest, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* item = GameObject::Create("Item", a->transform());
  a->transform()->SetPosition({1, 2, 3});
  b->transform()->SetPosition({-5, 0, 0});
  b->transform()->SetEulerAngles({0, 0, 45});
  b->transform()->SetLocalScale({2, 2, 2});
  item->transform()->SetLocalPosition({1, 0, 0});
  const glm::vec3 world = item->transform()->position();
  const glm::quat rot = item->transform()->rotation();

  item->transform()->SetParent(b->transform());
  ExpectNear(item->transform()->position(), world);
  EXPECT_NEAR(glm::abs(glm::dot(item->transform()->rotation(), rot)), 1.0f, 1e-5f);
  ExpectNear(item->transform()->lossyScale(), {1, 1, 1});
  EXPECT_EQ(item->transform()->parent(), b->transform());

  item->transform()->SetParent(a->transform(), false);
  ExpectNear(item->transform()->position(), a->transform()->TransformPoint(item->transform()->localPosition()));
  EXPECT_EQ(a->transform()->childCount(), 1);
  EXPECT_EQ(b->transform()->childCount(), 0);
}

TEST_F(EngineTest, ReparentingUnderADescendantIsRefused) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a->transform());
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(EngineTest, SiblingOrderCanBeChanged) {
  GameObject* root = GameObject::Create("Root");
  GameObject* c0 = GameObject::Create("0", root->transform());
  GameObject* c1 = GameObject::Create("1", root->transform());
  GameObject* c2 = GameObject::Create("2", root->transform());
  c2->transform()->SetAsFirstSibling();
  c0->transform()->SetAsLastSibling();
  EXPECT_EQ(root->transform()->GetChild(0)->gameObject(), c2);
  EXPECT_EQ(root->transform()->GetChild(1)->gameObject(), c1);
  EXPECT_EQ(root->transform()->GetChild(2)->gameObject(), c0);
  EXPECT_EQ(c1->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->Find("1"), c1->transform());
}

TEST_F(EngineTest, RotateAroundTurnsPositionAndHeading) {
  GameObject* level = GameObject::Create("Level");
  level->transform()->SetPosition({0, 0, 10});
  level->transform()->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(level->transform()->position(), {10, 0, 0});
  ExpectNear(level->transform()->eulerAngles(), {0, 90, 0}, 1e-3f);
}

// World placement is cached: after any change anywhere above an object, reading it again must
// give the product of the local placements along its chain, as if nothing had been cached.
TEST_F(EngineTest, CachedWorldPlacementFollowsEveryChangeAbove) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* leaf = GameObject::Create("Leaf", mid->transform());
  GameObject* other = GameObject::Create("Other");
  leaf->transform()->SetLocalPosition({0, 0, 1});
  other->transform()->SetLocalPosition({0, 5, 0});

  auto expected = [](const Transform* t) {
    glm::mat4 m(1.0f);
    for (; t; t = t->parent()) m = t->localMatrix() * m;
    return glm::vec3(m[3]);
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"root moves", [&] { root->transform()->SetLocalPosition({3, 0, 0}); }},
      {"root turns", [&] { root->transform()->SetLocalEulerAngles({0, 90, 0}); }},
      {"mid scales", [&] { mid->transform()->SetLocalScale({2, 1, 2}); }},
      {"mid rotates about itself", [&] { mid->transform()->Rotate({0, 0, 30}); }},
      {"root turns about a point", [&] { root->transform()->RotateAround({0, 0, 0}, {0, 1, 0}, 45); }},
      {"mid moves to another parent", [&] { mid->transform()->SetParent(other->transform(), false); }},
      {"the new parent moves", [&] { other->transform()->Translate({1, 1, 1}, Space::World); }},
      {"mid goes back to the root of the scene", [&] { mid->transform()->SetParent(nullptr, false); }},
  };
  for (const Change& c : changes) {
    // Read first so that the cache is warm when the change lands.
    (void)leaf->transform()->position();
    c.apply();
    SCOPED_TRACE(c.what);
    ExpectNear(leaf->transform()->position(), expected(leaf->transform()));
    ExpectNear(glm::vec3(leaf->transform()->localToWorldMatrix()[3]), expected(leaf->transform()));
  }
  // Rotation and scale follow the chain too.
  ExpectNear(leaf->transform()->lossyScale(), {2, 1, 2});
  ExpectNear(leaf->transform()->forward(), mid->transform()->rotation() * glm::vec3(0, 0, 1));
}

// What mirrors a placement elsewhere skips the objects whose revision it has seen: every change
// that can move an object must change its revision, even a change two levels up or one that lands
// while the object is already stale, and nothing else may.
TEST_F(EngineTest, RevisionChangesWithEveryChangeThatCanMoveTheObjectAndOnlyThen) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* leaf = GameObject::Create("Leaf", mid->transform());
  GameObject* other = GameObject::Create("Other");
  GameObject* sibling = GameObject::Create("Sibling", mid->transform());
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool moves;
  };
  const std::vector<Change> changes = {
      {"root moves", [&] { root->transform()->SetLocalPosition({3, 0, 0}); }, true},
      {"root moves twice before anyone reads", [&] {
         root->transform()->SetLocalPosition({4, 0, 0});
         (void)mid->transform()->position();
         root->transform()->SetLocalPosition({5, 0, 0});
       }, true},
      {"mid scales", [&] { mid->transform()->SetLocalScale({2, 1, 2}); }, true},
      {"the leaf turns", [&] { leaf->transform()->Rotate({0, 30, 0}); }, true},
      {"mid moves to another parent", [&] { mid->transform()->SetParent(other->transform(), false); }, true},
      {"the new parent moves", [&] { other->transform()->Translate({1, 1, 1}, Space::World); }, true},
      {"a sibling moves", [&] { sibling->transform()->SetLocalPosition({0, 9, 0}); }, false},
      {"an unrelated object moves", [&] { GameObject::Create("Loose")->transform()->SetLocalPosition({1, 2, 3}); }, false},
      {"everything is read", [&] {
         (void)root->transform()->localToWorldMatrix();
         (void)other->transform()->rotation();
         (void)leaf->transform()->lossyScale();
       }, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // As a mirror keeps it: the placement read, then the revision.
    const glm::mat4 before = leaf->transform()->localToWorldMatrix();
    const std::uint64_t seen = leaf->transform()->revision();
    c.apply();
    const bool moved = leaf->transform()->localToWorldMatrix() != before;
    EXPECT_EQ(moved, c.moves) << "the case itself";
    EXPECT_EQ(leaf->transform()->revision() != seen, c.moves);
  }
}

TEST(TransformEuler, RoundTripsThroughQuaternions) {
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 45, 120}};
  for (const auto& e : cases) {
    ExpectNear(Transform::ToEuler(Transform::Euler(e)), e, 1e-2f);
  }
}

}  // namespace

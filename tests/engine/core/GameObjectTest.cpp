#include "engine/core/GameObject.hpp"

#include "engine/core/Transform.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class GameObjectTest : public brevo::test::EngineTest {};

TEST_F(GameObjectTest, FindByNameTagAndType) {
  GameObject* root = GameObject::Create("Root");
  GameObject* wheel = GameObject::Create("Blade", root->transform());
  wheel->SetTag("Wheel");
  GameObject* hidden = GameObject::Create("Manager");
  hidden->SetHidden(true);
  EXPECT_EQ(GameObject::Find("Blade"), wheel);
  EXPECT_EQ(GameObject::Find("Root/Blade"), wheel);
  EXPECT_EQ(GameObject::FindWithTag("Wheel"), wheel);
  EXPECT_EQ(GameObject::Find("Manager"), nullptr);
  wheel->SetActive(false);
  EXPECT_EQ(GameObject::Find("Blade"), nullptr);
  EXPECT_EQ(root->transform()->Find("Blade")->gameObject(), wheel) << "transform lookups see inactive children";
}

}  // namespace

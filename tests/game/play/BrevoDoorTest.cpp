#include "game/play/BrevoDoor.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace brevo {
namespace {

class BrevoDoorTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    engine::GameObject* root = engine::GameObject::Create("DoorProp");
    door = root->AddComponent<BrevoDoor>();
    door->ndDoor = engine::GameObject::Create("Door", root->transform());
    engine::GameObject* pieces = engine::GameObject::Create("Pieces", root->transform());
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Piece", pieces->transform());
    pieces->SetActive(false);
    door->ndDoorSegment = pieces;
    wheel = engine::GameObject::Create("Blade");
    wheel->SetTag("Wheel");
    wheelCollider = wheel->AddComponent<engine::BoxCollider>();
  }
  int Breaks() {
    const auto played = EffectsPlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), "wood_broken"));
  }

  BrevoDoor* door = nullptr;
  engine::GameObject* wheel = nullptr;
  engine::BoxCollider* wheelCollider = nullptr;
};

TEST_F(BrevoDoorTest, ADoorTouchedTwiceBreaksOnceAndItsPiecesGoThreeSecondsLater) {
  door->OnTriggerEnter(wheelCollider);
  EXPECT_EQ(Breaks(), 1);
  Step(100);
  door->OnTriggerEnter(wheelCollider);
  EXPECT_LE(Breaks(), 1);  // no second sound
  EXPECT_EQ(sdk->CallsTo("vibrate").size(), 1u);
  EXPECT_FALSE(door->ndDoor->activeSelf());
  EXPECT_TRUE(door->ndDoorSegment->activeSelf());
  RunFor(1.85f, DT);  // 2.85 s after the first touch
  EXPECT_EQ(door->ndDoorSegment->children().size(), 3u);
  RunFor(0.2f, DT);
  EXPECT_EQ(door->ndDoorSegment->children().size(), 0u);
}

TEST_F(BrevoDoorTest, OnlyTheBladeBreaksADoor) {
  wheel->SetTag("Fruit");
  door->OnTriggerEnter(wheelCollider);
  EXPECT_FALSE(door->entered);
  EXPECT_TRUE(door->ndDoor->activeSelf());
  EXPECT_EQ(Breaks(), 0);
}

}  // namespace
}  // namespace brevo

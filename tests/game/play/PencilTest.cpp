/*
 * Feeds hand-made contacts to a Pencil on the blade of a started run and checks what each tag does
 * to the view, the profile, the sounds and the vibration calls. Contacts skip the physics, so a
 * test decides their exact number and order. Objects taken by the blade go at the end of the frame
 * and a gold's credit comes later still, so the tests step time between a contact and those
 * checks.
 */
#include "game/play/Pencil.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/play/MultiReward.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

class PencilTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartRun();
    // Added after StartRun, so the view is already in GameStep::Start when the first contact
    // arrives.
    pencil = blade->AddComponent<Pencil>();
  }
  engine::GameObject* Tagged(const char* tag) {
    engine::GameObject* go = engine::GameObject::Create(tag);
    go->SetTag(tag);
    return go;
  }
  // A step as the pencil meets it: the tag Multi selects the handling and the index given to
  // MultiReward becomes the view's multiplier.
  engine::GameObject* MultiStep(int index) {
    engine::GameObject* go = Tagged("Multi");
    go->AddComponent<MultiReward>()->Init(index);
    return go;
  }
  // Calls the handler directly with just the other object filled in; no collider or frame is
  // needed.
  void Enter(engine::GameObject* other) {
    engine::Collision c;
    c.gameObject = other;
    pencil->OnCollisionEnter(c);
  }
  void Leave(engine::GameObject* other) {
    engine::Collision c;
    c.gameObject = other;
    pencil->OnCollisionExit(c);
  }

  Pencil* pencil = nullptr;
};

TEST_F(PencilTest, AGoldIsCreditedOnceHalfASecondAfterTheContact) {
  const int before = PlayerMan::Instance()->GetDiamonds();
  engine::GameObject* gold = Tagged("Gold");
  // The handle can be asked whether the object still lives; the raw pointer must not be used once
  // the frame has destroyed it.
  engine::Handle<engine::GameObject> goldHandle(gold);
  Enter(gold);
  EXPECT_EQ(view->goldCount(), 1);
  Step();
  EXPECT_FALSE(goldHandle.IsAlive());
  // Together with the step above this makes 0.45 s, just short of the half second. The next 0.1 s
  // brings it to 0.55 s, past the credit, and the further 2 s would reveal a second one.
  RunFor(0.44f, DT);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before);
  RunFor(0.1f, DT);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 1);
  RunFor(2.0f, DT);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 1);
}

// Two contacts in one frame (the blade's routers, or two touching faces) take one key: the key
// goes only at the frame's end.
TEST_F(PencilTest, AKeyIsStoredOnceWithItsSoundAndALightBuzzAndLeavesTheRoad) {
  engine::GameObject* key = Tagged("Key");
  engine::Handle<engine::GameObject> keyHandle(key);
  // Taken as a baseline, so that vibrations from starting the run do not count: two contacts must
  // add exactly two.
  const std::size_t buzzes = sdk->CallsTo("vibrate").size();
  Enter(key);
  Enter(key);
  EXPECT_EQ(PlayerMan::Instance()->player.currentKeyCount, 1);
  // Read back from the store, so the key has to be saved during the contact and not merely held in
  // memory.
  EXPECT_EQ(Stored().currentKeyCount, 1);
  EXPECT_EQ(Played(BrevoGameView::KEY_SOUND), 1);
  const auto calls = sdk->CallsTo("vibrate");
  ASSERT_EQ(calls.size(), buzzes + 2) << "each contact buzzes";
  std::string style;
  EXPECT_TRUE(SdkArgString(calls.back().args, 0, style));
  EXPECT_EQ(style, "light");
  Step();
  EXPECT_FALSE(keyHandle.IsAlive());
  EXPECT_EQ(PlayerMan::Instance()->player.currentKeyCount, 1);
}

TEST_F(PencilTest, AStepSetsTheMultiplierAndRaisesThePitch) {
  Enter(MultiStep(4));
  EXPECT_EQ(view->rewardMulti(), 4);
  engine::AudioSource* sound = AudioPlayer::Instance()->GetEffectByName("Sounds/DashUp02");
  ASSERT_NE(sound, nullptr);
  EXPECT_NEAR(sound->pitch(), 1.4f, 1e-5f);
}

struct TopStepCase {
  int index;
  bool wins;
};

class PencilTopStepTest : public PencilTest, public ::testing::WithParamInterface<TopStepCase> {};

// Entering a step sets the multiplier but does not end the run; the win comes on leaving it. With
// two RewardCount upgrades step 12 wins, while 11 and 10 leave the run going. The multiplier keeps
// the step's index after the contact ends.
TEST_P(PencilTopStepTest, LeavingTheTopStepReachableWithTheUpgradesWins) {
  PlayerMan::Instance()->AddUpgradeCount(UpgradeType::RewardCount);
  PlayerMan::Instance()->AddUpgradeCount(UpgradeType::RewardCount);
  engine::GameObject* step = MultiStep(GetParam().index);
  Enter(step);
  EXPECT_EQ(view->gameStep(), GameStep::Start);
  Leave(step);
  EXPECT_EQ(view->gameStep(), GetParam().wins ? GameStep::Win : GameStep::Start);
  EXPECT_EQ(view->rewardMulti(), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Steps, PencilTopStepTest,
                         ::testing::Values(TopStepCase{12, true}, TopStepCase{11, false}, TopStepCase{10, false}));

TEST_F(PencilTest, PickupsGoDangerOnlySoundsAndObstaclesFail) {
  engine::GameObject* pickup = Tagged("PencilS");
  engine::Handle<engine::GameObject> pickupHandle(pickup);
  Enter(pickup);
  Step();
  EXPECT_FALSE(pickupHandle.IsAlive());
  Enter(Tagged("Danger"));
  EXPECT_EQ(view->gameStep(), GameStep::Start);
  // Compared before the obstacle is touched, so the list holds just the pickup's sound followed by
  // the danger's. The exact match also means that starting the run listed no effect.
  EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"DashUp02", "DashDown"}));
  Enter(Tagged("Obstacle"));
  EXPECT_EQ(view->gameStep(), GameStep::End);
  EXPECT_EQ(sdk->CallsTo("vibrateLong").size(), 1u);
}

}  // namespace
}  // namespace brevo

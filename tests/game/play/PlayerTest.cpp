/*
 * Checks how Player turns contacts into run events according to the other object's tag: road,
 * bend, finish and obstacle. One test lets the physics drive the blade into a wall; the others
 * call the handlers directly. The outcome depends on the view's current step, so the tests choose
 * between StartRun and StartView and the order of contacts within a test matters. Failures are
 * counted from the tracked events as well as read from the view.
 */
#include "game/play/Player.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/play/BrevoBend.hpp"
#include "game/rewards/GameMan.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace brevo {
namespace {

class PlayerTest : public test::PlayTest {
 protected:
  engine::GameObject* Tagged(const char* tag, glm::vec3 at = glm::vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create(tag);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    return go;
  }
  // Counts tracked events that begin with Brevo_LevelFail. rfind with position 0 matches at the
  // very start of the string, so whatever follows the name does not matter.
  int Failures() {
    const auto events = TrackedEvents();
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [](const std::string& e) { return e.rfind("Brevo_LevelFail", 0) == 0; }));
  }
};

TEST_F(PlayerTest, TwoObstacleHitsInOneRunFailItOnce) {
  StartRun();
  blade->AddComponent<engine::SphereCollider>();
  auto* router = blade->AddComponent<Player>();
  engine::GameObject* wall = Tagged("Obstacle", {0.0f, 0.0f, 2.0f});
  wall->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 2.0f, 0.5f});
  engine::GameObject* second = Tagged("Obstacle", {0.0f, 0.0f, 4.0f});
  second->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 2.0f, 0.5f});
  // The blade runs into the wall by itself; the failure's result later reloads the scene, so the
  // view is only looked at while it lives.
  engine::Handle<BrevoGameView> live(view);
  // Gives the blade at most 120 frames of 0.01 s, 1.2 s in all, and stops at the first frame that
  // ends the run. The handle is tested before it is followed, since the view may be gone by then.
  for (int i = 0; i < 120 && live && live->gameStep() != GameStep::End; ++i) Frames(1, DT);
  ASSERT_TRUE(live.IsAlive());
  EXPECT_EQ(live->gameStep(), GameStep::End);
  // The second hit is delivered by hand, as the run has already ended at the first wall. It must
  // add neither an event nor a failed count.
  router->HandleContact(second);
  EXPECT_EQ(Failures(), 1);
  EXPECT_EQ(GameMan::Instance()->failedCount, 1);
}

TEST_F(PlayerTest, ContactsAreRoutedByTag) {
  StartRun();
  auto* router = blade->AddComponent<Player>();
  view->playerTrail = Tagged("Trail");
  // Hidden first, so that the contact with Bg has something to change.
  view->playerTrail->SetActive(false);

  router->HandleContact(Tagged("Bg"));
  EXPECT_TRUE(view->playerTrail->activeSelf());

  engine::GameObject* bendStart = Tagged("BendStart");
  auto* bend = bendStart->AddComponent<BrevoBend>();
  bend->direction = Dir::Left;
  // The bend takes its turning point from the position of this object, and Dir::Left gives a
  // rotation of 90.
  bend->center = Tagged("Pivot", {1.0f, 0.0f, 7.0f});
  router->HandleContact(bendStart);
  EXPECT_TRUE(view->steering().isBend());
  EXPECT_EQ(view->steering().bendRotation(), 90.0f);
  EXPECT_EQ(view->steering().bendRotatePoint(), glm::vec3(1.0f, 0.0f, 7.0f));

  router->HandleContact(Tagged("BendEnd"));
  EXPECT_TRUE(view->steering().isBend());  // bends end by finishing their turn

  // A tag without a meaning for the router leaves the run in Start, which also shows that the
  // contacts before it neither won nor failed it.
  router->HandleContact(Tagged("Unknown"));
  EXPECT_EQ(view->gameStep(), GameStep::Start);
  router->HandleContact(Tagged("Success"));
  EXPECT_EQ(view->gameStep(), GameStep::Win);
  router->HandleContact(Tagged("Obstacle"));
  EXPECT_EQ(view->gameStep(), GameStep::Win);  // a failure after the win does nothing
  EXPECT_EQ(Failures(), 0);
}

TEST_F(PlayerTest, LeavingTheRoadHidesTheTrail) {
  StartRun();
  auto* router = blade->AddComponent<Player>();
  view->playerTrail = Tagged("Trail");
  engine::Collision leave;
  leave.gameObject = Tagged("Bg");
  router->OnCollisionExit(leave);
  EXPECT_FALSE(view->playerTrail->activeSelf());
}

// StartView without OnStartClicked leaves the view in TapToStart, where an obstacle must neither
// change the step nor track a failure.
TEST_F(PlayerTest, AnObstacleBeforeTheRunStartsIsNoFailure) {
  StartView();
  auto* router = blade->AddComponent<Player>();
  router->HandleContact(Tagged("Obstacle"));
  EXPECT_EQ(view->gameStep(), GameStep::TapToStart);
  EXPECT_EQ(Failures(), 0);
}

}  // namespace
}  // namespace brevo

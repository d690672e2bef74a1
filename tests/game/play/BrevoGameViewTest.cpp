#include "game/play/BrevoGameView.hpp"

#include "engine/physics/Physics.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/DialogManager.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace brevo {
namespace {

constexpr glm::vec2 DOWN_AT{200.0f, 600.0f};

using BrevoGameViewTest = test::PlayTest;

// The result view logs its opening whether or not the program has the dialogs' component types
// (without them it would go straight on to the next scene, and with them it waits for the player).
bool ResultOpened() { return engine::Log::Captured("BrevoResultComponent result success:"); }

// --- starting the run by dragging -----------------------------------------------------------------

struct DragCase {
  float dx;
  bool starts;
};

class DragStartTest : public test::PlayTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragStartTest, OnlyADragOfMoreThanEightPixelsStartsTheRun) {
  StartView();
  input().InjectDown(0, DOWN_AT);
  Step();
  // Small moves are measured from where the finger went down, so they do not add up.
  input().InjectMove(0, DOWN_AT + glm::vec2(GetParam().dx * 0.5f, 0.0f));
  Step();
  input().InjectMove(0, DOWN_AT + glm::vec2(GetParam().dx, 3.0f));
  Step();
  EXPECT_EQ(view->gameStep(), GetParam().starts ? GameStep::Start : GameStep::TapToStart);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragStartTest,
                         ::testing::Values(DragCase{8.0f, false}, DragCase{-8.0f, false}, DragCase{9.0f, true},
                                           DragCase{-9.0f, true}, DragCase{8.5f, true}));

// A dialog over the game scene (the skin store, the settings) takes the touches: a drag under it
// must not start the run, and the same drag starts it once the dialog has closed.
TEST_F(BrevoGameViewTest, ADragWhileADialogIsOpenDoesNotStartTheRun) {
  StartView();
  engine::GameObject::Create("Canvas");
  engine::GameObject* dialog = engine::GameObject::Create("SomeDialog");
  DialogManager::Instance()->Popup(dialog, DialogManager::Params{});
  auto drag = [&] {
    input().InjectDown(0, DOWN_AT);
    Step();
    input().InjectMove(0, DOWN_AT + glm::vec2(30.0f, 0.0f));
    Step();
    input().InjectUp(0, DOWN_AT + glm::vec2(30.0f, 0.0f));
    Step();
  };
  drag();
  EXPECT_EQ(view->gameStep(), GameStep::TapToStart);
  DialogManager::Instance()->Close(dialog);
  drag();
  EXPECT_EQ(view->gameStep(), GameStep::Start);
}

TEST_F(BrevoGameViewTest, TheFingerThatStartedTheRunSteersItAndLiftingStopsTheSteering) {
  StartView();
  input().InjectDown(0, DOWN_AT);
  Step();
  input().InjectMove(0, DOWN_AT + glm::vec2(10.0f, 0.0f));
  Step();
  ASSERT_EQ(view->gameStep(), GameStep::Start);
  EXPECT_EQ(view->finger().moveOffsetX(), 0.0f);  // the starting drag itself does not steer

  input().InjectMove(0, DOWN_AT + glm::vec2(16.0f, 0.0f));
  Step();
  EXPECT_EQ(view->finger().moveOffsetX(), 6.0f);
  Step();  // held still: keeps steering
  EXPECT_EQ(view->finger().moveOffsetX(), 6.0f);
  input().InjectMove(0, DOWN_AT + glm::vec2(17.0f, 0.0f));  // one pixel is inside the dead zone
  Step();
  EXPECT_EQ(view->finger().moveOffsetX(), 0.0f);
  input().InjectMove(0, DOWN_AT + glm::vec2(12.0f, 0.0f));
  Step();
  EXPECT_EQ(view->finger().moveOffsetX(), -5.0f);
  input().InjectUp(0, DOWN_AT + glm::vec2(12.0f, 0.0f));
  Step(2);
  EXPECT_EQ(view->finger().moveOffsetX(), 0.0f);
  EXPECT_FALSE(view->finger().hasTouch());
}

// The view hears no touch while the run is held (here by a pause, as while the skip video shows):
// a finger that went down meanwhile does not steer once the run goes on.
TEST_F(BrevoGameViewTest, ATouchThatBeganWhileTheRunWasHeldNeverSteers) {
  StartRun();
  view->PauseGame();
  input().InjectDown(0, DOWN_AT);
  Step();
  view->ResumeGame();
  input().InjectMove(0, DOWN_AT + glm::vec2(30.0f, 0.0f));
  Step();
  EXPECT_EQ(view->finger().moveOffsetX(), 0.0f);
  EXPECT_FALSE(view->finger().hasTouch());
}

// --- the run step ------------------------------------------------------------------------------

// The steering's rules are checked case by case in BladeSteeringTest; these check that the view
// feeds it the blade's body and the finger, and applies what it gives.

TEST_F(BrevoGameViewTest, FrictionSlowsADriftWithoutAFinger) {
  StartRun();
  body->SetVelocity({3.0f, 0.0f, 5.0f});
  Step();
  EXPECT_NEAR(body->velocity().x, 3.0f - view->roadFriction * DT, 1e-4f);
  EXPECT_EQ(body->velocity().z, view->GameMoveSpeed);
}

TEST_F(BrevoGameViewTest, LateralSpeedNeverPassesTheLimitEitherWay) {
  for (float finger : {40.0f, -40.0f}) {
    StartRun();
    view->RoadMoveMaxOffset = 1000.0f;  // no edge in the way
    // One move of the finger, then held still: it keeps pushing.
    input().InjectDown(0, DOWN_AT);
    Step();
    input().InjectMove(0, DOWN_AT + glm::vec2(finger, 0.0f));
    float fastest = 0.0f;
    for (int i = 0; i < 100; ++i) {
      Step();
      fastest = std::max(fastest, std::fabs(body->velocity().x));
      ASSERT_LE(std::fabs(body->velocity().x), view->maxSpeed) << "frame " << i;
    }
    EXPECT_EQ(fastest, view->maxSpeed);
    EXPECT_EQ(std::copysign(1.0f, body->velocity().x), std::copysign(1.0f, finger));
    engine::DestroyImmediate(view->gameObject());
    input().InjectUp(0, DOWN_AT + glm::vec2(finger, 0.0f));
    Step();
  }
}

struct EdgeCase {
  float x;
  float lat;
  float expectedX;
  bool stopped;  // the lateral speed became 0
};

class RoadEdgeTest : public test::PlayTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(RoadEdgeTest, ABladeOutsideTheRoadIsPutBackOnTheNearerEdge) {
  StartRun();
  view->roadFriction = 0.0f;
  blade->transform()->SetPosition({GetParam().x, 0.0f, 0.0f});
  body->SetVelocity({GetParam().lat, 0.0f, 5.0f});
  Step();
  EXPECT_NEAR(blade->transform()->position().x, GetParam().expectedX, 1e-4f);
  if (GetParam().stopped) {
    EXPECT_EQ(body->velocity().x, 0.0f);
  } else {
    EXPECT_EQ(body->velocity().x, GetParam().lat);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, RoadEdgeTest,
                         ::testing::Values(EdgeCase{1.5f, 3.0f, 1.0f, true}, EdgeCase{-1.5f, -3.0f, -1.0f, true},
                                           EdgeCase{1.5f, -3.0f, 1.0f, false}, EdgeCase{-2.0f, 3.0f, -1.0f, false}));

TEST_F(BrevoGameViewTest, HeadingFollowsTheSteering) {
  StartRun();
  view->roadFriction = 0.0f;
  body->SetVelocity({5.0f, 0.0f, 5.0f});
  Step();
  EXPECT_NEAR(blade->transform()->eulerAngles().y, 45.0f, 1e-2f);
}

TEST_F(BrevoGameViewTest, DistanceCountsTheSpeedSetEachFrame) {
  StartRun();
  view->roadFriction = 0.0f;
  body->SetVelocity({3.0f, 0.0f, 5.0f});
  view->RoadMoveMaxOffset = 1000.0f;
  Step(10);
  EXPECT_NEAR(view->progress().moveDistance(), std::sqrt(34.0f) * 10 * DT, 1e-3f);
}

// --- bends -------------------------------------------------------------------------------------

struct BendCase {
  Dir dir;
  float turn;
  glm::vec3 markerAfter;  // a level point 10 ahead of the pivot, after the bend
};

class BendTest : public test::PlayTest, public ::testing::WithParamInterface<BendCase> {};

TEST_P(BendTest, ABendTurnsTheTrackByNinetyDegreesInPointSevenTwoSeconds) {
  StartRun();
  engine::GameObject* marker = engine::GameObject::Create("Marker", level->transform());
  marker->transform()->SetLocalPosition({0.0f, 0.0f, 20.0f});
  view->OnBendStart(GetParam().dir, {0.0f, 0.0f, 10.0f});
  view->OnBendStart(GetParam().dir == Dir::Left ? Dir::Right : Dir::Left, {5.0f, 0.0f, 0.0f});  // ignored
  EXPECT_EQ(view->steering().bendRotation(), GetParam().turn);

  Step(70);  // 0.70 s
  EXPECT_TRUE(view->steering().isBend());
  EXPECT_EQ(body->velocity().z, 0.0f);  // the track turns under a blade that stands
  Step(4);   // 0.74 s
  EXPECT_FALSE(view->steering().isBend());
  EXPECT_EQ(view->steering().rotation(), GetParam().turn);
  const glm::vec3 p = marker->transform()->position();
  EXPECT_NEAR(p.x, GetParam().markerAfter.x, 1e-3f);
  EXPECT_NEAR(p.z, GetParam().markerAfter.z, 1e-3f);
  Step();
  EXPECT_EQ(body->velocity().z, view->GameMoveSpeed);
}

INSTANTIATE_TEST_SUITE_P(Bends, BendTest,
                         ::testing::Values(BendCase{Dir::Left, 90.0f, {10.0f, 0.0f, 10.0f}},
                                           BendCase{Dir::Right, -90.0f, {-10.0f, 0.0f, 10.0f}}));

TEST_F(BrevoGameViewTest, OnTheFrameABendCompletesTheHeadingUsesTheForwardSpeed) {
  StartRun();
  view->roadFriction = 0.0f;
  view->bendRotateSpeed = 90.0f / (3.5f * DT);  // completes in the fourth frame
  body->SetVelocity({3.0f, 0.0f, 5.0f});
  view->OnBendStart(Dir::Right, {0.0f, 0.0f, 0.0f});
  const float expected = std::atan(3.0f / 5.0f) * 57.29578f;
  for (int i = 0; i < 10 && view->steering().isBend(); ++i) {
    Step();
    EXPECT_NEAR(blade->transform()->eulerAngles().y, expected, 1e-2f) << "frame " << i;
  }
  EXPECT_FALSE(view->steering().isBend());
  EXPECT_EQ(body->velocity().z, 0.0f);  // that frame still has no forward part
}

// --- end of the run ----------------------------------------------------------------------------

TEST_F(BrevoGameViewTest, AWinOpensTheResultOneSecondAfterTheFinishWhenNoAdvertShows) {
  PlayerMan::Instance()->ForceSetLevel(3);
  StartRun();
  view->OnGameSuccess();
  EXPECT_EQ(view->gameStep(), GameStep::Win);
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 4);
  EXPECT_FALSE(cameraFlow->flowed);
  Frames(95, DT);
  EXPECT_FALSE(ResultOpened());
  Frames(10, DT);
  EXPECT_TRUE(ResultOpened());
  EXPECT_TRUE(engine::Log::Captured("success:true level:3"));
}

TEST_F(BrevoGameViewTest, WhenAnInterstitialShowsTheResultOpensPointFourSecondsAfterItEnds) {
  AdsManager::Instance()->Init(0);
  sdk->SetInt("isInterstitialAdReady", 1);
  StartRun();
  view->OnGameSuccess();
  Frames(65, DT);
  EXPECT_EQ(sdk->CallsTo("showInterstitalAd").size(), 1u);
  Frames(100, DT);  // the advert is still up
  EXPECT_FALSE(ResultOpened());
  AdsManager::Instance()->OnAdFinished("");
  Frames(35, DT);
  EXPECT_FALSE(ResultOpened());
  Frames(10, DT);
  EXPECT_TRUE(ResultOpened());
}

TEST_F(BrevoGameViewTest, AWinIsCountedOnceEvenWhenTheTopStepIsLeftAfterTheFinish) {
  StartRun();
  PlayerMan::Instance()->ForceSetLevel(3);
  view->OnGameSuccess();
  view->SwitchWin();
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 4);
  EXPECT_EQ(GameMan::Instance()->successCount, 1);
}

// The progress it reports is checked with a level of known length in BrevoLevelComponentTest.
TEST_F(BrevoGameViewTest, AFailureReportsItsProgressAndOpensTheResultWithoutMultiplier) {
  StartRun();
  view->OnMultiContact(4);
  Step(20);
  view->OnGameFail();
  EXPECT_EQ(view->gameStep(), GameStep::End);
  ASSERT_FALSE(TrackedEvents().empty());
  const int percent = static_cast<int>(view->GetLevelProgress() * 100.0f);
  EXPECT_GT(view->GetLevelProgress(), 0.0f);
  EXPECT_NE(TrackedEvents().back().find(R"("level-1":")" + std::to_string(percent) + R"(")"), std::string::npos)
      << TrackedEvents().back();
  view->OnGameSuccess();  // too late: the run has failed
  EXPECT_EQ(view->gameStep(), GameStep::End);
  Frames(55, DT);
  EXPECT_FALSE(ResultOpened());
  Frames(10, DT);
  EXPECT_TRUE(engine::Log::Captured("success:false level:1 fruit:0 multi:0"));
}

// A watched revive puts the run back where it stopped, without the obstacle that ended it, to wait
// for a drag; a revive when the run has not failed changes nothing.
TEST_F(BrevoGameViewTest, AReviveTakesTheObstacleAwayAndTheRunGoesOn) {
  StartRun();
  view->ReviveRun();
  EXPECT_EQ(view->gameStep(), GameStep::Start);
  engine::GameObject* obstacle = engine::GameObject::Create("Saw");
  engine::Handle<engine::GameObject> saw(obstacle);
  view->OnGameFail(obstacle);
  ASSERT_EQ(view->gameStep(), GameStep::End);
  const float distance = view->progress().moveDistance();
  view->ReviveRun();
  Step(10);
  EXPECT_EQ(view->gameStep(), GameStep::TapToStart);
  EXPECT_FALSE(saw.IsAlive());
  EXPECT_EQ(view->progress().moveDistance(), distance);
  EXPECT_TRUE(engine::Log::Captured("BrevoGameView revived at distance"));
}

TEST_F(BrevoGameViewTest, TheViewScalesGravityWhileItLivesAndIsReachableMeanwhile) {
  BuildScene();
  view->gravityScale = 2.0f;
  const glm::vec3 before = engine::Physics::gravity();
  EXPECT_EQ(BrevoGameView::Of(blade), nullptr);  // not before its first frame
  Step();
  EXPECT_EQ(BrevoGameView::Of(blade), view);
  EXPECT_NEAR(engine::Physics::gravity().y, before.y * 2.0f, 1e-4f);
  engine::DestroyImmediate(view->gameObject());
  EXPECT_EQ(BrevoGameView::Of(blade), nullptr);
  EXPECT_NEAR(engine::Physics::gravity().y, before.y, 1e-4f);
}

TEST_F(BrevoGameViewTest, APausedRunNeitherMovesNorSteers) {
  StartRun();
  view->PauseGame();
  body->SetVelocity({3.0f, 0.0f, 5.0f});
  Step(5);
  EXPECT_EQ(body->velocity().x, 3.0f);
  EXPECT_EQ(view->progress().moveDistance(), 0.0f);
  view->ResumeGame();
  Step();
  EXPECT_GT(view->progress().moveDistance(), 0.0f);
}

// --- skipping the level by video ---------------------------------------------------------------

struct SkipCase {
  const char* name;
  const char* finishedPayload;
  bool watched;
};

inline void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkipByVideoTest : public test::PlayTest, public ::testing::WithParamInterface<SkipCase> {
 protected:
  std::int32_t StoredLevel() const {
    engine::KeyValueStore reader;
    EXPECT_TRUE(reader.Open(store_.file("store.db")));
    auto p = PlayerInfoJson::Read(reader.GetString(PlayerMan::PLAYER_KEY, ""), nullptr);
    return p ? p->level : -1;
  }
};

TEST_P(SkipByVideoTest, AWatchedVideoSkipsTheLevelAndAnUnwatchedOneResumesTheRun) {
  StoreMan::Instance()->Init();
  sdk->SetInt("isRewardVideoReady", 1);
  sdk->OnCall("showRewardVideoAd", {{"onShowVideoAdBegin", ""},
                                    {"onVideoAdFinished", GetParam().finishedPayload},
                                    {"onShowVideoAdEnd", ""}});
  PlayerMan::Instance()->ForceSetLevel(3);
  StartRun();
  view->OnSkipClicked();
  EXPECT_TRUE(view->stopped());
  EXPECT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  Step(40);  // the video closes in the next frame; its result comes 0.5 s later
  EXPECT_TRUE(view->stopped());
  EXPECT_EQ(StoredLevel(), 3);

  Step(15);
  EXPECT_EQ(StoredLevel(), GetParam().watched ? 4 : 3);
  EXPECT_EQ(SceneLoaded("Brevo_GameScene"), GetParam().watched);
  if (!GetParam().watched) {
    EXPECT_FALSE(view->stopped());
    EXPECT_EQ(view->gameStep(), GameStep::Start);
  }
}

INSTANTIATE_TEST_SUITE_P(Videos, SkipByVideoTest,
                         ::testing::Values(SkipCase{"watched", R"({"isSkipped":false})", true},
                                           SkipCase{"skipped", R"({"isSkipped":true})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- skin and layout ---------------------------------------------------------------------------

TEST_F(BrevoGameViewTest, TheBladeTakesTheNewSkinWhenItChangesAndStopsListeningWhenGone) {
  const std::string mesh = "Brevo/3DModels/gear_2";
  engine::MeshLibrary::Register(mesh, engine::MeshLibrary::MakeCube(0.3f));
  BuildScene();
  engine::GameObject* gear = engine::GameObject::Create("Gear", blade->transform());
  auto* renderer = gear->AddComponent<engine::MeshRenderer>();
  view->ndGear = gear;
  Step();
  EXPECT_NE(renderer->mesh(), engine::MeshLibrary::Get(mesh));
  PlayerMan::Instance()->SetCurrentSkinId(2);  // publishes "UpdateSkin"
  EXPECT_EQ(renderer->mesh(), engine::MeshLibrary::Get(mesh));
  const int listeners = TTEventDispatcher::Instance()->ListenerCount("UpdateSkin");
  engine::DestroyImmediate(view->gameObject());
  EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount("UpdateSkin"), listeners - 1);
  PlayerMan::Instance()->SetCurrentSkinId(3);  // nobody dangling is called
  engine::MeshLibrary::Unregister(mesh);
}

TEST_F(BrevoGameViewTest, OnANotchedScreenTheTopBarMovesDown) {
  sdk->SetInt("isNotchScreen", 1);
  BuildScene();
  engine::GameObject* top = engine::GameObject::Create("TopUI");
  engine::RectTransform::Of(top)->SetAnchoredPosition({0.0f, -20.0f});
  view->ndTopUI = top;
  Step();
  EXPECT_EQ(engine::RectTransform::Of(top)->anchoredPosition(), glm::vec2(0.0f, -90.0f));
}

TEST_F(BrevoGameViewTest, StartingTheRunSwapsTheDisplaysAndStartsTheCameraFollow) {
  BuildScene();
  view->ndLevelStep = engine::GameObject::Create("Steps");
  view->ndLevelProgress = engine::GameObject::Create("Progress");
  view->tapToStart = engine::GameObject::Create("Tap");
  Step();
  EXPECT_TRUE(view->ndLevelStep->activeSelf());
  EXPECT_FALSE(view->ndLevelProgress->activeSelf());
  view->OnStartClicked();
  EXPECT_FALSE(view->ndLevelStep->activeSelf());
  EXPECT_TRUE(view->ndLevelProgress->activeSelf());
  EXPECT_FALSE(view->tapToStart->activeSelf());
  EXPECT_TRUE(cameraFlow->flowed);
  EXPECT_TRUE(body->freezeRotation());
  const float cameraX = cameraObject->transform()->position().x;
  blade->transform()->SetPosition({0.8f, 0.0f, 3.0f});
  Step();
  EXPECT_EQ(cameraObject->transform()->position().x, cameraX);
  EXPECT_GT(cameraObject->transform()->position().z, -5.0f + 2.9f);
}

}  // namespace
}  // namespace brevo

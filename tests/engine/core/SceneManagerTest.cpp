// Scenes by name: a load keeps only the objects marked to survive it, a background load reports its
// progress before the scene is built.
#include "engine/core/SceneManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace engine;

class SceneManagerTest : public brevo::test::EngineTest {};

TEST_F(SceneManagerTest, SceneLoadKeepsOnlySurvivors) {
  engine().scenes().RegisterScene("One", [](Scene&) { GameObject::Create("FromOne"); });
  engine().scenes().RegisterScene("Two", [](Scene&) { GameObject::Create("FromTwo"); });
  ASSERT_TRUE(engine().scenes().LoadScene("One"));
  Frames(1);
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  Handle<GameObject> one(GameObject::Find("FromOne"));
  ASSERT_TRUE(one.IsAlive());
  engine().scenes().LoadScene("Two");
  Frames(1);
  EXPECT_FALSE(one.IsAlive());
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_NE(GameObject::Find("FromTwo"), nullptr);
  EXPECT_EQ(engine().scenes().activeScene().name(), "Two");
  EXPECT_FALSE(engine().scenes().LoadScene("Nowhere"));
}

// Takes another object down with it, as a dialog takes its overlay.
class TakesAlong : public Component {
 public:
  Handle<GameObject> other;
  int* destroyed = nullptr;
  void OnDestroy() override {
    ++*destroyed;
    if (GameObject* o = other.Get()) DestroyImmediate(o);
  }
};

TEST_F(SceneManagerTest, ALoadSurvivesARootThatDestroysALaterRootOnItsWay) {
  int destroyed = 0;
  engine().scenes().RegisterScene("One", [&destroyed](Scene&) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    GameObject* third = GameObject::Create("Third");
    auto* takes = first->AddComponent<TakesAlong>();
    takes->other = second;
    takes->destroyed = &destroyed;
    second->AddComponent<TakesAlong>()->destroyed = &destroyed;
    third->AddComponent<TakesAlong>()->destroyed = &destroyed;
  });
  engine().scenes().RegisterScene("Two", [](Scene&) { GameObject::Create("FromTwo"); });
  ASSERT_TRUE(engine().scenes().LoadScene("One"));
  Frames(1);
  ASSERT_NE(GameObject::Find("Second"), nullptr);
  engine().scenes().LoadScene("Two");
  Frames(1);
  EXPECT_EQ(destroyed, 3);  // each once, the one taken along too
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  EXPECT_EQ(GameObject::Find("Third"), nullptr);
  EXPECT_NE(GameObject::Find("FromTwo"), nullptr);
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressThenActivates) {
  SceneBuilder b;
  b.prepare = [](const std::function<void(float)>& progress) {
    for (int i = 1; i <= 4; ++i) progress(i / 4.0f);
  };
  b.build = [](Scene&) { GameObject::Create("Loaded"); };
  engine().scenes().RegisterScene("Big", b);
  auto op = engine().scenes().LoadSceneAsync("Big");
  ASSERT_TRUE(op);
  float last = 0;
  // The preparation runs on a worker thread: give it real time, bounded.
  for (int i = 0; i < 5000 && !op->isDone(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("Loaded"), nullptr);
}

// A run that must be the same every time: the scene comes on the frame after the one that follows
// the request, even when its worker is slower than the frames.
TEST_F(SceneManagerTest, WaitingForTheWorkerActivatesOnTheEarliestFrameHoweverSlowItIs) {
  SceneBuilder b;
  b.prepare = [](const std::function<void(float)>& progress) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // far slower than two frames
    progress(1.0f);
  };
  b.build = [](Scene&) { GameObject::Create("Loaded"); };
  engine().scenes().RegisterScene("Slow", b);
  engine().scenes().SetWaitForBackgroundWork(true);
  auto op = engine().scenes().LoadSceneAsync("Slow");
  ASSERT_TRUE(op);
  Frames(1);
  EXPECT_FALSE(op->isDone()) << "one whole frame always passes first";
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(GameObject::Find("Loaded"), nullptr);
}

}  // namespace

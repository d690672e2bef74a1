#include "game/frame/PersistentSingleton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

// A manager that counts its initialisations and its first frames.
class CountingMan : public PersistentSingleton<CountingMan> {
 public:
  void SingletonInit() override { ++inits; }
  void Start() override {
    ++starts;
    ++startsTotal;
  }
  inline static int startsTotal = 0;
  int inits = 0;
  int starts = 0;
  int tag = 0;
};

class PersistentSingletonTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    CountingMan::startsTotal = 0;
  }
  // Registers a scene holding one placed copy of the manager, remembered in `placed`.
  void RegisterSceneWithCopy(const std::string& name, int tag) {
    engine().scenes().RegisterScene(name, [this, tag](engine::Scene&) {
      auto* m = engine::GameObject::Create("PlacedMan")->AddComponent<CountingMan>();
      m->tag = tag;
      placed = m;
    });
  }
  void Load(const std::string& name) {
    ASSERT_TRUE(engine().scenes().LoadScene(name));
    Frames(1);
  }
  engine::Handle<CountingMan> placed;
};

TEST_F(PersistentSingletonTest, CreateMakesItOnAHiddenPersistentObjectThatInstanceFinds) {
  EXPECT_FALSE(CountingMan::HasInstance());
  CountingMan* m = CountingMan::Create();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(CountingMan::HasInstance());
  EXPECT_EQ(CountingMan::Instance(), m);
  EXPECT_EQ(m->inits, 1);
  EXPECT_TRUE(m->gameObject()->hidden());
  EXPECT_EQ(m->gameObject()->scene(), &engine().scenes().persistentScene());
  EXPECT_EQ(engine::FindObjectsOfType<CountingMan>(true).size(), 1u);
}

// Asking for a manager nobody made (before boot, after shutdown) is the caller's fault: debug
// builds stop there; a release build says so and makes it, so that a player's game goes on.
TEST_F(PersistentSingletonTest, AskingForAManagerNobodyMadeIsAClearError) {
#ifndef NDEBUG
  EXPECT_DEATH(CountingMan::Instance(), "CountingMan::Instance\\(\\) asked for outside the game's lifetime");
#else
  engine::Log::StartCapture();
  CountingMan* m = CountingMan::Instance();
  EXPECT_TRUE(engine::Log::Captured("CountingMan::Instance() asked for outside the game's lifetime"));
  engine::Log::StopCapture();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(CountingMan::Instance(), m);
#endif
}

TEST_F(PersistentSingletonTest, SceneSearchFindsAPlacedManagerBeforeCreatingOne) {
  // Placed on an inactive object, the copy has not announced itself yet: only the search finds it.
  engine::GameObject* holder = engine::GameObject::Create("Managers");
  holder->SetActive(false);
  CountingMan* placedMan = holder->AddComponent<CountingMan>();
  EXPECT_FALSE(CountingMan::HasInstance());
  EXPECT_EQ(CountingMan::Instance(), placedMan);
  EXPECT_EQ(engine::FindObjectsOfType<CountingMan>(true).size(), 1u);
  holder->SetActive(true);  // its creation notice now finds itself in the slot
  Frames(1);
  EXPECT_EQ(CountingMan::Instance(), placedMan);
  EXPECT_FALSE(holder->isBeingDestroyed());
  EXPECT_EQ(placedMan->inits, 1);
}

TEST_F(PersistentSingletonTest, SurvivesSceneLoads) {
  engine().scenes().RegisterScene("Empty", [](engine::Scene&) { engine::GameObject::Create("Floor"); });
  CountingMan* m = CountingMan::Create();
  engine::Handle<CountingMan> h(m);
  Load("Empty");
  Load("Empty");
  EXPECT_TRUE(h.IsAlive());
  EXPECT_EQ(CountingMan::Instance(), m);
  EXPECT_EQ(m->inits, 1);
}

TEST_F(PersistentSingletonTest, SecondCopyInALaterSceneRemovesItsWholeObject) {
  RegisterSceneWithCopy("First", 1);
  RegisterSceneWithCopy("Second", 2);
  Load("First");
  engine::Handle<CountingMan> first = placed;
  ASSERT_TRUE(first.IsAlive());
  EXPECT_EQ(CountingMan::Instance(), first.Get());

  Load("Second");
  engine::Handle<CountingMan> second = placed;
  ASSERT_NE(first.Get(), second.Get());
  // Marked for destruction as soon as it was created, gone by the next end of frame.
  EXPECT_TRUE(!second.IsAlive() || second->gameObject()->isBeingDestroyed());
  EXPECT_EQ(CountingMan::Instance(), first.Get());
  Frames(1);
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(engine::GameObject::Find("PlacedMan"), first->gameObject());
  EXPECT_EQ(CountingMan::Instance(), first.Get());
  EXPECT_EQ(CountingMan::Instance()->tag, 1);
  EXPECT_EQ(first->inits, 1);
  EXPECT_EQ(first->starts, 1);
}

TEST_F(PersistentSingletonTest, TheRemovedCopyNeverRunsItsOwnNotices) {
  CountingMan::Create();
  Frames(1);
  ASSERT_EQ(CountingMan::startsTotal, 1);
  engine::GameObject* copyHolder = engine::GameObject::Create("Copy");
  engine::Handle<CountingMan> copy(copyHolder->AddComponent<CountingMan>());
  ASSERT_TRUE(copy.IsAlive());
  EXPECT_EQ(copy->inits, 0);
  Frames(2);
  EXPECT_FALSE(copy.IsAlive());
  EXPECT_EQ(CountingMan::startsTotal, 1);
}

}  // namespace
}  // namespace brevo

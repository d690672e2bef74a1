#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using brevo::test::EngineTest;
using namespace engine;

std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
 public:
  std::string id;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(id + ":" + what);
  }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal = &log;
  }
  void TearDown() override {
    EngineTest::TearDown();
    journal = nullptr;
  }
  Recorder* Make(GameObject* go, const std::string& id) {
    auto* r = go->AddComponent<Recorder>();
    r->id = id;
    return r;
  }
  std::vector<std::string> log;
};

TEST_F(LifecycleTest, NoticesFollowTheFrameOrder) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->id = "a";
  // Awake and OnEnable ran inside AddComponent, before the id was set.
  log.clear();
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
  log.clear();
  go->SetActive(false);
  Frames(1);
  go->SetActive(true);
  DestroyImmediate(go);
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent->transform());
  Make(child, "c");
  Frames(1);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesDieAtEndOfFrameOrAtOnce) {
  GameObject* a = GameObject::Create("A");
  GameObject* child = GameObject::Create("Child", a->transform());
  Handle<GameObject> ha(a), hc(child);
  Handle<Recorder> hr(Make(child, "r"));
  Destroy(a);
  EXPECT_TRUE(ha.IsAlive()) << "Destroy takes effect at the end of the frame";
  Frames(1);
  EXPECT_FALSE(ha.IsAlive());
  EXPECT_FALSE(hc.IsAlive());
  EXPECT_FALSE(hr.IsAlive());
  EXPECT_EQ(hr.Get(), nullptr);

  GameObject* b = GameObject::Create("B");
  Handle<GameObject> hb(b);
  DestroyImmediate(b);
  EXPECT_FALSE(hb.IsAlive());
}

// Objects queued for the end of the frame may be freed sooner with their parent (an immediate
// destroy, a scene unload). The queue must then skip them: under the sanitizers a stale entry is a
// read of freed memory, and in any build their OnDestroy must not run twice.
TEST_F(LifecycleTest, QueuedChildrenFreedWithTheirParentAreSkippedAtTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->transform());
  GameObject* other = GameObject::Create("O", parent->transform());
  Make(child, "c");
  Recorder* loose = Make(other, "o");
  Destroy(child);
  Destroy(loose);
  log.clear();
  DestroyImmediate(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy", "o:OnDisable", "o:OnDestroy"}));
  log.clear();
  Frames(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, PauseResumeReachesActiveComponentsAndZeroesNextDelta) {
  GameObject* go = GameObject::Create("A");
  Make(go, "a");
  Frames(1);
  log.clear();
  engine().SendApplicationPause(true);
  engine().SendApplicationPause(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Pause", "a:Resume"}));
  engine().Tick(0.05f);
  EXPECT_EQ(engine().time().deltaTime, 0.0f);
  engine().Tick(0.05f);
  EXPECT_FLOAT_EQ(engine().time().deltaTime, 0.05f);
}

TEST_F(EngineTest, FindByNameTagAndType) {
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

TEST_F(EngineTest, SceneLoadKeepsOnlySurvivors) {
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

TEST_F(EngineTest, BackgroundLoadReportsProgressThenActivates) {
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

}  // namespace

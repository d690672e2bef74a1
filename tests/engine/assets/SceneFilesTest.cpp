// Scenes written as files, loaded by name at once and in the background.
#include "engine/assets/SceneFiles.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "tests/engine/assets/AssetsFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <thread>

namespace brevo::test {
namespace {

using engine::GameObject;

// Each test starts with one prefab file and one scene file on disk. The scene is then asked for by
// its bare name, Brevo_TestScene, although its file sits under Scenes/.
class SceneFilesTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    engine::RegisterSceneFiles();
    Write("Prefabs/Button", R"({ "name": "Button", "components": [ { "type": "Marker", "id": 3 } ] })");
    // View points by path into a different root, at an object that exists only once Prefabs/Button
    // has been expanded and renamed from Button to Play. The scene therefore builds only if
    // references are looked up across the whole file, after nesting and overrides are applied.
    Write("Scenes/Brevo_TestScene", R"({ "objects": [
      { "name": "Main Camera", "tag": "MainCamera" },
      { "name": "Canvas", "children": [ { "name": "Panel", "children": [ { "template": "Prefabs/Button", "name": "Play" } ] } ] },
      { "name": "View", "components": [ { "type": "Probe", "count": 2, "target": "@Canvas/Panel/Play",
                                          "marker": "@Canvas/Panel/Play", "rawObject": "@Main Camera" } ] }
    ] })");
  }

  engine::Scene& Active() { return engine().scenes().activeScene(); }

  // A failed ASSERT returns from this helper only, not from the test that called it, so callers
  // use it as their last step.
  void ExpectTestSceneBuilt() {
    EXPECT_EQ(Active().name(), "Brevo_TestScene");
    ASSERT_EQ(Active().rootCount(), 3u);
    GameObject* view = GameObject::Find("View");
    ASSERT_NE(view, nullptr);
    auto* probe = view->GetComponent<Probe>();
    GameObject* play = GameObject::Find("Canvas/Panel/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(probe->target.Get(), play);
    EXPECT_EQ(probe->rawObject, GameObject::FindWithTag("MainCamera"));
    // The id 3 is written in the prefab, not in the scene. Reading it during Awake shows that the
    // nested Marker already had its fields when View's Probe woke.
    EXPECT_EQ(probe->markerIdAtAwake, 3);
    EXPECT_EQ(probe->countAtAwake, 2);
  }
};

TEST_F(SceneFilesTest, LoadSceneBuildsTheFileAtTheEndOfTheFrame) {
  GameObject::Create("Leftover");
  ASSERT_TRUE(engine().scenes().HasScene("Brevo_TestScene"));
  ASSERT_TRUE(engine().scenes().LoadScene("Brevo_TestScene"));
  // A true result means the load was accepted, not finished: objects of the old scene stay
  // findable until the frame has run.
  EXPECT_NE(GameObject::Find("Leftover"), nullptr);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Leftover"), nullptr);
  ExpectTestSceneBuilt();
}

TEST_F(SceneFilesTest, LoadSceneAsyncReadsInTheBackgroundAndReportsProgress) {
  auto op = engine().scenes().LoadSceneAsync("Brevo_TestScene");
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(op->isDone());
  // The first frame never activates the load, so the scene is still the old one after it.
  Frames(1);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(Active().name(), "Brevo_TestScene");
  float last = op->progress();
  // The sleep gives the background read real time to advance between frames. The bound of 20000
  // rounds of at least 0.5 ms makes a stuck load fail at the assertion below after some ten
  // seconds instead of hanging.
  for (int i = 0; i < 20000 && !op->isDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    Frames(1);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The worker read the nested template too, so the main thread only built objects.
  EXPECT_TRUE(engine::TemplateCache::Contains("Prefabs/Button"));
  ExpectTestSceneBuilt();
}

TEST_F(SceneFilesTest, ABareListIsASceneToo) {
  // The file is written after SetUp registered the scene files and is still found, so registration
  // does not fix the list of names.
  Write("Scenes/Plain", R"([ { "name": "A" }, { "name": "B", "active": false } ])");
  ASSERT_TRUE(engine().scenes().LoadScene("Plain"));
  Frames(1);
  // B counts as a root although it is inactive, which is why the count is 2 while Find sees only
  // A.
  EXPECT_EQ(Active().rootCount(), 2u);
  EXPECT_NE(GameObject::Find("A"), nullptr);
  EXPECT_EQ(GameObject::Find("B"), nullptr);  // inactive
}

TEST_F(SceneFilesTest, UnknownNamesAreNotScenes) {
  engine::Log::StartCapture();
  EXPECT_FALSE(engine().scenes().LoadScene("NoSuchScene"));
  // An unknown name gives false from LoadScene but null from LoadSceneAsync, so the pointer has to
  // be tested before it is polled.
  EXPECT_EQ(engine().scenes().LoadSceneAsync("NoSuchScene"), nullptr);
  EXPECT_TRUE(engine::Log::Captured("no scene named NoSuchScene"));
  engine::Log::StopCapture();
}

struct BrokenScene {
  const char* label;
  const char* text;
  const char* expected;
};
// GoogleTest finds this overload through the namespace of BrokenScene and prints the label in
// failure messages; without it the struct would show up as raw bytes.
void PrintTo(const BrokenScene& c, std::ostream* os) { *os << c.label; }


class BrokenSceneTest : public SceneFilesTest, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenSceneTest, LoadsAnEmptySceneAndSaysWhy) {
  Write("Scenes/Broken", GetParam().text);
  engine::Log::StartCapture();
  auto op = engine().scenes().LoadSceneAsync("Broken");
  // Bad content is not an unknown name: the file exists, so an operation is returned and the error
  // only comes out while it loads.
  ASSERT_NE(op, nullptr);
  const bool done = FinishLoad(op);
  // Capture ends before the first assertion on the result, so a failing test cannot leave it
  // switched on.
  const std::string log = engine::Log::StopCapture();
  ASSERT_TRUE(done);
  EXPECT_EQ(Active().name(), "Broken");
  // In the BadField case the object Ok is valid, yet the count must still be zero: one error drops
  // the whole scene, not just the object at fault.
  EXPECT_EQ(Active().rootCount(), 0u);
  EXPECT_EQ(Probe::awakes, 0);
  EXPECT_NE(log.find(GetParam().expected), std::string::npos) << log;
  EXPECT_NE(log.find("scene file Scenes/Broken could not be"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BrokenSceneTest,
    ::testing::Values(
        BrokenScene{"Malformed", "[ { \"name\": ", "resource Scenes/Broken is not valid JSON"},
        BrokenScene{"NotAList", R"({ "roots": [] })", "unknown key \"roots\" in a scene file"},
        BrokenScene{"BadField", R"([ { "name": "Ok" }, { "name": "V", "components": [ { "type": "Probe", "ratio": "x" } ] } ])",
                    "template Scenes/Broken: V Probe.ratio: expected a number"},
        BrokenScene{"BadReference", R"([ { "name": "V", "components": [ { "type": "Probe", "target": "@Nobody" } ] } ])",
                    "no object at @Nobody"}),
    [](const ::testing::TestParamInfo<BrokenScene>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace brevo::test

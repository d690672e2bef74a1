// Loading by path: text, JSON, templates, the template cache and the failures a broken file gives.
#include "engine/assets/Resources.hpp"
#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "tests/engine/assets/AssetsFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>

namespace brevo::test {
namespace {

using engine::GameObject;
using engine::Resources;

class ResourcesTest : public AssetsTest {};

TEST_F(ResourcesTest, LoadsTextAndJsonByPathWithoutExtension) {
  Write("Config/Levels", R"({ "b": 1, "a": 2 })");
  std::ofstream(dir_.file("notes.txt")) << "plain";
  EXPECT_EQ(Resources::LoadText("notes"), "plain");
  auto json = Resources::LoadJson("Config/Levels");
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(json->begin().key(), "b");  // member order kept
}

struct BrokenFile {
  const char* label;
  const char* path;
  const char* text;      // nullptr: no file at all
  const char* expected;  // in the error line
};
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.label; }


class BrokenTemplateTest : public ResourcesTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenTemplateTest, GivesNullptrAndAnErrorNamingThePath) {
  const BrokenFile& c = GetParam();
  if (c.text) Write(c.path, c.text);
  engine::Log::StartCapture();
  EXPECT_EQ(Resources::Instantiate(c.path), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find(c.expected), std::string::npos) << log;
  EXPECT_NE(log.find(std::string("Instantiate failed, no usable template: ") + c.path), std::string::npos) << log;
  EXPECT_EQ(engine().scenes().activeScene().rootCount(), 0u);
  EXPECT_FALSE(engine::TemplateCache::Contains(c.path));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenTemplateTest,
    ::testing::Values(BrokenFile{"Missing", "Tests/Nothing", nullptr, "resource not found: Tests/Nothing"},
                      BrokenFile{"Malformed", "Tests/Broken", R"({ "name": "x", )", "resource Tests/Broken is not valid JSON"},
                      BrokenFile{"Empty", "Tests/Empty", "", "resource Tests/Empty is not valid JSON"},
                      BrokenFile{"Escaping", "../outside", nullptr, "resource not found: ../outside"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.label); });

TEST_F(ResourcesTest, AFixedFileIsPickedUpAfterAFailure) {
  Write("Tests/Late", "{ broken");
  engine::Log::StartCapture();
  EXPECT_EQ(Resources::Instantiate("Tests/Late"), nullptr);
  engine::Log::StopCapture();
  Write("Tests/Late", R"({ "name": "Fixed" })");
  GameObject* go = Resources::Instantiate("Tests/Late");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "Fixed");
}

TEST_F(ResourcesTest, TemplatesAreCachedUntilUnloadUnused) {
  Write("Tests/Cached", R"({ "name": "First" })");
  ASSERT_NE(Resources::Instantiate("Tests/Cached"), nullptr);
  EXPECT_TRUE(engine::TemplateCache::Contains("Tests/Cached"));

  Write("Tests/Cached", R"({ "name": "Second" })");
  EXPECT_EQ(Resources::Instantiate("Tests/Cached")->name(), "First");

  Resources::UnloadUnused();
  EXPECT_EQ(engine::TemplateCache::size(), 0u);
  EXPECT_EQ(Resources::Instantiate("Tests/Cached")->name(), "Second");
}

TEST_F(ResourcesTest, ChangingTheRootDropsTemplatesOfTheOldOne) {
  Write("Tests/Same", R"({ "name": "FromFirstRoot" })");
  ASSERT_NE(Resources::Instantiate("Tests/Same"), nullptr);
  TempDir other;
  std::filesystem::create_directories(other.path() / "Tests");
  std::ofstream(other.path() / "Tests/Same.json") << R"({ "name": "FromSecondRoot" })";
  Resources::SetRoot(other.path().string());
  GameObject* go = Resources::Instantiate("Tests/Same");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "FromSecondRoot");
}

TEST_F(ResourcesTest, CopiesOfACachedTemplateAreIndependent) {
  Write("Tests/Coin", R"({ "components": [ { "type": "Probe", "count": 1, "rawObject": "@" } ] })");
  GameObject* a = Resources::Instantiate("Tests/Coin");
  GameObject* b = Resources::Instantiate("Tests/Coin");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetComponent<Probe>()->rawObject, a);
  EXPECT_EQ(b->GetComponent<Probe>()->rawObject, b);
  a->GetComponent<Probe>()->count = 5;
  EXPECT_EQ(b->GetComponent<Probe>()->count, 1);
  EXPECT_EQ(engine().scenes().activeScene().rootCount(), 2u);
}

}  // namespace
}  // namespace brevo::test

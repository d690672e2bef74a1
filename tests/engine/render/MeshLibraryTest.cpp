#include "engine/render/MeshLibrary.hpp"

#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace brevo::test {
namespace {

class MeshLibraryTest : public EngineTest {
 protected:
  void TearDown() override {
    for (const char* name : NAMES) engine::MeshLibrary::Unregister(name);
    EngineTest::TearDown();
  }
  static constexpr const char* NAMES[] = {"Test/made_later", "Test/made_now", "Test/never_made"};
};

bool Listed(const std::string& name) {
  const auto names = engine::MeshLibrary::Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(MeshLibraryTest, AMakerRunsTheFirstTimeItsMeshIsAskedForAndOnlyThen) {
  int made = 0;
  engine::MeshLibrary::RegisterMaker("Test/made_later", [&made] {
    ++made;
    return engine::MeshLibrary::MakeCube(2.0f);
  });
  EXPECT_EQ(made, 0) << "registering makes nothing";
  EXPECT_TRUE(engine::MeshLibrary::Has("Test/made_later"));
  EXPECT_TRUE(Listed("Test/made_later"));
  EXPECT_EQ(made, 0) << "asking whether it is there makes nothing either";

  const auto mesh = engine::MeshLibrary::Get("Test/made_later");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(mesh->name, "Cube") << "a name the maker gave is kept";
  EXPECT_NEAR(mesh->bounds().extents.x, 1.0f, 1e-6f);
  EXPECT_EQ(engine::MeshLibrary::Get("Test/made_later"), mesh) << "made once, then kept";
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(Listed("Test/made_later"));

  // Registering again starts over: a fresh maker, or a mesh given at once, takes the name.
  engine::MeshLibrary::RegisterMaker("Test/made_later", [&made] {
    ++made;
    return engine::MeshLibrary::MakeQuad();
  });
  const auto again = engine::MeshLibrary::Get("Test/made_later");
  EXPECT_NE(again, mesh);
  EXPECT_EQ(made, 2);
  auto given = engine::MeshLibrary::MakeSphere();
  engine::MeshLibrary::RegisterMaker("Test/made_now", [&made] {
    ++made;
    return engine::MeshLibrary::MakeCube();
  });
  engine::MeshLibrary::Register("Test/made_now", given);
  EXPECT_EQ(engine::MeshLibrary::Get("Test/made_now"), given);
  EXPECT_EQ(made, 2) << "the replaced maker never runs";

  EXPECT_TRUE(engine::MeshLibrary::Unregister("Test/made_later"));
  EXPECT_FALSE(engine::MeshLibrary::Has("Test/made_later"));
}

TEST_F(MeshLibraryTest, AMakerThatMakesNothingIsLoggedWithTheNameAndAskedAgainNextTime) {
  int asked = 0;
  engine::MeshLibrary::RegisterMaker("Test/never_made", [&asked] {
    ++asked;
    return std::shared_ptr<engine::Mesh>();
  });
  engine::Log::StartCapture();
  EXPECT_EQ(engine::MeshLibrary::Get("Test/never_made"), nullptr);
  EXPECT_EQ(engine::MeshLibrary::Get("Test/never_made"), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(asked, 2);
  EXPECT_NE(log.find("the maker of Test/never_made made no mesh"), std::string::npos) << log;
  EXPECT_TRUE(engine::MeshLibrary::Has("Test/never_made"));
}

}  // namespace
}  // namespace brevo::test

#include "engine/render/Material.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace brevo::test {
namespace {

// Materials are read from a temporary assets folder.
class MaterialTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    oldRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(dir_.path().string());
    std::filesystem::create_directories(dir_.path() / "Brevo/3DModels");
    engine::Material::ClearCache();
  }
  void TearDown() override {
    engine::Material::ClearCache();
    engine::Resources::SetRoot(oldRoot_);
    EngineTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir_.path() / rel) << text;
  }

  TempDir dir_;
  std::string oldRoot_;
};

TEST_F(MaterialTest, ReadsEveryField) {
  Write("Brevo/3DModels/Glass.mat.json",
        R"({"shader":"transparent","color":[0.2,0.4,0.6,0.5],"tiling":[2,3],"offset":[0.5,0],
            "emission":[0.1,0,0],"lit":true,"parameters":{"shine":0.7,"wave":[1,2]}})");
  auto m = engine::Material::Load("Brevo/3DModels/Glass");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->isFallback);
  EXPECT_TRUE(m->transparent());
  EXPECT_TRUE(m->lit());
  EXPECT_FLOAT_EQ(m->color.a, 0.5f);
  EXPECT_FLOAT_EQ(m->tiling.y, 3.0f);
  EXPECT_FLOAT_EQ(m->offset.x, 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("shine"), 0.7f);
  EXPECT_EQ(m->parameters.at("wave").size(), 2u);
  EXPECT_EQ(engine::Material::Load("Brevo/3DModels/Glass"), m) << "cached by path";
}

TEST_F(MaterialTest, MissingFileLogsThePathAndGivesMagenta) {
  engine::Log::StartCapture();
  auto m = engine::Material::Load("Brevo/3DModels/Nope");
  EXPECT_TRUE(engine::Log::Captured("material not found: Brevo/3DModels/Nope"));
  engine::Log::StopCapture();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isFallback);
  EXPECT_EQ(m->color, engine::Material::FALLBACK_COLOR);
}

TEST_F(MaterialTest, MissingTextureKeepsTheMaterialAndLogsTheTexturePath) {
  Write("Brevo/3DModels/Wood.json", R"({"shader":"lit","color":[1,1,1,1],"texture":"Brevo/3DModels/wood_missing"})");
  engine::Log::StartCapture();
  auto m = engine::Material::Load("Brevo/3DModels/Wood");
  EXPECT_TRUE(engine::Log::Captured("texture not found: Brevo/3DModels/wood_missing"));
  engine::Log::StopCapture();
  EXPECT_FALSE(m->isFallback);
  EXPECT_EQ(m->texture, nullptr);
}

struct BrokenMaterial {
  const char* text;
  const char* expected;
};

class BrokenMaterialTest : public MaterialTest, public ::testing::WithParamInterface<BrokenMaterial> {};

TEST_P(BrokenMaterialTest, IsLoggedWithThePathAndFallsBack) {
  Write("Brevo/3DModels/Bad.mat.json", GetParam().text);
  engine::Log::StartCapture();
  auto m = engine::Material::Load("Brevo/3DModels/Bad");
  const std::string log = engine::Log::StopCapture();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isFallback);
  EXPECT_NE(log.find("material Brevo/3DModels/Bad"), std::string::npos) << log;
  EXPECT_NE(log.find(GetParam().expected), std::string::npos) << log;
  // A fixed file loads on the next try: failures are not cached.
  Write("Brevo/3DModels/Bad.mat.json", R"({"shader":"unlit"})");
  EXPECT_FALSE(engine::Material::Load("Brevo/3DModels/Bad")->isFallback);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenMaterialTest,
                         ::testing::Values(BrokenMaterial{"{\"shader\": ", "not valid JSON"},
                                           BrokenMaterial{"[]", "expected an object"},
                                           BrokenMaterial{R"({"shader":"shiny"})", "unknown shader \"shiny\""},
                                           BrokenMaterial{R"({"color":[1,0,0]})", "\"color\" must be an array of 4"},
                                           BrokenMaterial{R"({"color":"red"})", "\"color\" must be an array of 4"},
                                           BrokenMaterial{R"({"colour":[1,0,0,1]})", "unknown key \"colour\""},
                                           BrokenMaterial{R"({"texture":5})", "\"texture\" must be a resource path"},
                                           BrokenMaterial{R"({"parameters":{"k":"x"}})", "parameter \"k\""}));

TEST_F(MaterialTest, ClonesChangeIndependently) {
  auto a = std::make_shared<engine::Material>(engine::ShaderKind::Lit, glm::vec4(1, 0, 0, 1));
  auto b = a->Clone();
  b->color = glm::vec4(0, 1, 0, 1);
  EXPECT_EQ(a->color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace brevo::test

#include "engine/ui/SpriteAtlas.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace brevo::test {
namespace {

class SpriteAtlasTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SpriteAtlas::ClearCache();
  }
  void TearDown() override {
    engine::SpriteAtlas::ClearCache();
    EngineTest::TearDown();
  }
  // The skin ids of the shipped configuration.
  static std::vector<int> SkinIds() {
    std::vector<int> ids;
    auto cfg = engine::Resources::LoadJson("Brevo/Config/SkinConfigs");
    if (cfg && cfg->is_array()) {
      for (const auto& s : *cfg) ids.push_back(s.at("id").get<int>());
    }
    return ids;
  }
};

TEST_F(SpriteAtlasTest, EverySpriteTheGameNamesIsInTheGeneratedAtlases) {
  auto ui = engine::SpriteAtlas::Load("Brevo/UI");
  ASSERT_TRUE(ui) << "Brevo/UI atlas not built into " << BREVO_GENERATED_ASSETS_DIR;
  for (const char* name : {"white", "icon_coin", "diamond_2", "box_2", "icon_gift", "buff_1", "buff_2", "buff_3",
                           "guide_1", "guide_2", "guide_3", "btn_green", "btn_yellow", "btn_blue", "btn_grey",
                           "panel", "btn_close", "lock", "key", "chest_closed", "chest_open", "wheel_disc",
                           "wheel_pointer", "progress_bg", "progress_fill", "icon_video", "icon_settings", "star",
                           "check"}) {
    EXPECT_TRUE(ui->Has(name)) << "Brevo/UI lacks " << name;
  }

  auto skins = engine::SpriteAtlas::Load("Brevo/SkinsUI");
  ASSERT_TRUE(skins);
  const auto ids = SkinIds();
  ASSERT_FALSE(ids.empty());
  for (int id : ids) EXPECT_TRUE(skins->Has("skin_" + std::to_string(id))) << "skin " << id;

  auto promo = engine::SpriteAtlas::Load("UI");
  ASSERT_TRUE(promo);
  for (const char* name : {"icon_1", "icon_7", "icon_14", "icon_15", "icon_18"}) {
    EXPECT_TRUE(promo->Has(name)) << "UI lacks " << name;
  }
}

TEST_F(SpriteAtlasTest, FramesLieInsideTheTextureAndButtonsSlice) {
  auto ui = engine::SpriteAtlas::Load("Brevo/UI");
  ASSERT_TRUE(ui);
  const int tw = ui->texture()->width(), th = ui->texture()->height();
  for (const auto& name : ui->Names()) {
    auto s = ui->GetSprite(name);
    ASSERT_TRUE(s);
    EXPECT_GE(s->rect.x, 0);
    EXPECT_LE(s->rect.x + s->rect.w, static_cast<float>(tw)) << name;
    EXPECT_LE(s->rect.y + s->rect.h, static_cast<float>(th)) << name;
  }
  auto btn = ui->GetSprite("btn_green");
  ASSERT_TRUE(btn);
  EXPECT_TRUE(btn->hasBorder());
  EXPECT_LT(btn->border.x + btn->border.z, btn->rect.w);
  // "white" must be white all over so that tinting gives exactly the tint.
  auto white = ui->GetSprite("white");
  ASSERT_TRUE(white);
  const auto& px = ui->texture()->pixels();
  const std::size_t centre = ((static_cast<std::size_t>(white->rect.y + white->rect.h / 2) * static_cast<std::size_t>(tw)) +
                              static_cast<std::size_t>(white->rect.x + white->rect.w / 2)) * 4;
  EXPECT_EQ(px[centre], 255);
  EXPECT_EQ(px[centre + 3], 255);
}

TEST_F(SpriteAtlasTest, AMissingSpriteOrAtlasWarnsWithItsNames) {
  auto ui = engine::SpriteAtlas::Load("Brevo/UI");
  ASSERT_TRUE(ui);
  engine::Log::StartCapture();
  EXPECT_EQ(ui->GetSprite("no_such_icon"), nullptr);
  EXPECT_EQ(engine::SpriteAtlas::Load("Brevo/NoAtlas"), nullptr);
  EXPECT_EQ(engine::SpriteAtlas::Find("Brevo/UI:also_missing"), nullptr);
  EXPECT_NE(engine::SpriteAtlas::Find("Brevo/UI:icon_coin"), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("Brevo/UI has no sprite no_such_icon"), std::string::npos) << log;
  EXPECT_NE(log.find("sprite atlas Brevo/NoAtlas is missing"), std::string::npos) << log;
  EXPECT_NE(log.find("also_missing"), std::string::npos) << log;
}

TEST_F(SpriteAtlasTest, MalformedFramesAreLeftOutAndReported) {
  auto tex = std::make_shared<engine::Texture>(4, 4, std::vector<std::uint8_t>(64, 255));
  const auto frames = nlohmann::ordered_json::parse(
      R"({"ok": {"x": 0, "y": 0, "w": 2, "h": 2, "border": [1, 0, 1, 0]}, "bad": {"x": 0, "w": 2}, "zero": {"x": 0, "y": 0, "w": 0, "h": 2}})");
  engine::Log::StartCapture();
  engine::SpriteAtlas atlas("Test/Atlas", tex, frames);
  const std::string log = engine::Log::StopCapture();
  EXPECT_TRUE(atlas.Has("ok"));
  EXPECT_FALSE(atlas.Has("bad"));
  EXPECT_FALSE(atlas.Has("zero"));
  EXPECT_NE(log.find("frame bad is malformed"), std::string::npos) << log;
  const auto uv = atlas.GetSprite("ok")->Uv();
  EXPECT_FLOAT_EQ(uv.u1, 0.5f);
  EXPECT_FLOAT_EQ(uv.v1, 0.5f);
}

}  // namespace
}  // namespace brevo::test

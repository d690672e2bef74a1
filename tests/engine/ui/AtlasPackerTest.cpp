// The build-time packer (tools/atlas) run on small inputs: what the game's atlases are made by.
#include "engine/render/Texture.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#ifdef BREVO_ATLAS_PACKER

namespace brevo::test {
namespace {

class AtlasPackerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Svg("square", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" data-slice="4 5 6 7"><rect width="40" height="30" fill="#ff0000"/></svg>)");
    Svg("dot", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="50"><rect width="10" height="50" fill="#00ff00"/></svg>)");
  }
  void Svg(const std::string& name, const std::string& text) { std::ofstream(dir.file(name + ".svg")) << text; }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ProcessResult Pack(const std::string& base, std::vector<std::string> svgs) {
    std::vector<std::string> argv{BREVO_ATLAS_PACKER, dir.file(base)};
    for (auto& s : svgs) argv.push_back(dir.file(s + ".svg"));
    return RunProcess(argv);
  }
  TempDir dir;
};

TEST_F(AtlasPackerTest, PacksFramesWithBordersAndTheSameBytesWhateverTheInputOrder) {
  ASSERT_EQ(Pack("a/Atlas", {"square", "dot"}).exitCode, 0);
  ASSERT_EQ(Pack("b/Atlas", {"dot", "square"}).exitCode, 0);
  EXPECT_EQ(Read(dir.file("a/Atlas.png")), Read(dir.file("b/Atlas.png")));
  EXPECT_EQ(Read(dir.file("a/Atlas.json")), Read(dir.file("b/Atlas.json")));

  const auto frames = nlohmann::ordered_json::parse(Read(dir.file("a/Atlas.json")));
  EXPECT_EQ(frames["square"]["w"], 40);
  EXPECT_EQ(frames["square"]["h"], 30);
  EXPECT_EQ(frames["square"]["border"], nlohmann::ordered_json::parse("[4, 5, 6, 7]"));
  EXPECT_EQ(frames["dot"]["border"], nlohmann::ordered_json::parse("[0, 0, 0, 0]"));

  // The frames point at the right pixels, and do not overlap (2 px apart).
  auto tex = engine::Texture::LoadFile(dir.file("a/Atlas.png"));
  ASSERT_TRUE(tex);
  engine::SpriteAtlas atlas("a/Atlas", tex, frames);
  auto pixel = [&](const engine::SpritePtr& s, int dx, int dy) {
    const std::size_t i = (static_cast<std::size_t>(s->rect.y + static_cast<float>(dy)) * static_cast<std::size_t>(tex->width()) +
                           static_cast<std::size_t>(s->rect.x + static_cast<float>(dx))) * 4;
    return glm::ivec4(tex->pixels()[i], tex->pixels()[i + 1], tex->pixels()[i + 2], tex->pixels()[i + 3]);
  };
  const auto square = atlas.GetSprite("square"), dot = atlas.GetSprite("dot");
  EXPECT_EQ(pixel(square, 0, 0), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(pixel(square, 39, 29), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(pixel(dot, 5, 25), glm::ivec4(0, 255, 0, 255));
  const engine::Rect2D a = square->rect, b = dot->rect;
  const bool apart = a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
  EXPECT_TRUE(apart);
}

TEST_F(AtlasPackerTest, ABrokenSvgFailsTheBuildNamingTheFile) {
  Svg("broken", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"");
  const ProcessResult r = Pack("c/Atlas", {"square", "broken"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("broken.svg"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace brevo::test

#endif

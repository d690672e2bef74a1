#include "engine/render/Texture.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

// Images are read from a temporary assets folder.
class TextureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    oldRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(dir_.path().string());
    engine::Texture::ClearCache();
  }
  void TearDown() override {
    engine::Texture::ClearCache();
    engine::Resources::SetRoot(oldRoot_);
    EngineTest::TearDown();
  }
  // A w x h PNG whose pixels all differ, written under the assets folder; its bytes.
  std::vector<std::uint8_t> WritePng(const std::string& name, int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i * 7 + i / 4) & 0xff);
    EXPECT_TRUE(stbi_write_png(dir_.file(name + ".png").c_str(), w, h, 4, px.data(), w * 4));
    return px;
  }

  TempDir dir_;
  std::string oldRoot_;
};

TEST_F(TextureTest, AnImageByPathKnowsItsSizeAtOnceAndDecodesOnlyWhenItsPixelsAreAskedFor) {
  const std::vector<std::uint8_t> px = WritePng("Picture", 5, 3);
  auto t = engine::Texture::Load("Picture");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 5);
  EXPECT_EQ(t->height(), 3);
  EXPECT_FALSE(t->decoded()) << "the header alone is read when loading";
  EXPECT_EQ(t->pixels(), px);
  EXPECT_TRUE(t->decoded());
  EXPECT_EQ(engine::Texture::Load("Picture"), t) << "cached by path";
  EXPECT_EQ(engine::Texture::LoadFile(dir_.file("Picture.png"))->pixels(), px);

  // New pixels replace the file's for good: the file is not read over them later.
  engine::Texture::ClearCache();
  auto fresh = engine::Texture::Load("Picture");
  fresh->SetPixels(1, 1, {1, 2, 3, 4});
  EXPECT_EQ(fresh->pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(fresh->width(), 1);
}

TEST_F(TextureTest, AnImageWithASoundHeaderButBrokenDataIsLoggedWithItsPathWhenDecodedAndDrawsWhite) {
  WritePng("Broken", 4, 4);
  // The PNG's signature and header chunk stay; its compressed data goes.
  std::ifstream in(dir_.file("Broken.png"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::ofstream(dir_.file("Broken.png"), std::ios::binary | std::ios::trunc) << bytes.substr(0, 33);

  engine::Log::StartCapture();
  auto t = engine::Texture::Load("Broken");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 4);
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  EXPECT_EQ(t->pixels(), white);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("Broken.png cannot be decoded"), std::string::npos) << log;
}

TEST_F(TextureTest, AFileThatIsNoImageIsRefusedWhenLoadedWithItsPath) {
  std::ofstream(dir_.file("Text.png")) << "not a picture";
  engine::Log::StartCapture();
  EXPECT_EQ(engine::Texture::Load("Text"), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("Text.png cannot be read"), std::string::npos) << log;
}

}  // namespace
}  // namespace brevo::test

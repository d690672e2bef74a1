// Without a window the renderer makes no GL call; components, bounds and UI records still work.
// These tests close the shared window and open it again, which also checks that meshes and
// textures upload again into a new context.
#include "engine/render/BlobShadow.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/RenderFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

class NullRendererTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Window::Close();
    EngineTest::SetUp();
  }
};

class CountingLayer : public engine::IRenderLayer {
 public:
  void Render(engine::Renderer2D& r) override {
    r.DrawQuad({0, 0, 10, 10}, nullptr);
    ++calls;
  }
  int calls = 0;
};

TEST_F(NullRendererTest, FramesRunAndEverythingButPixelsWorks) {
  auto* cam = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
  cam->transform()->SetPosition({0, 0, -10});
  auto* go = engine::GameObject::Create("cube");
  go->transform()->SetPosition({1, 2, 3});
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::MeshLibrary::Get("Cube"));
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->Emit(5);
  CountingLayer layer;
  engine::Renderer& renderer = engine::Renderer::Get();
  renderer.AddLayer(&layer);
  Frames(3);
  EXPECT_FALSE(renderer.gpu());
  EXPECT_EQ(renderer.framesRendered(), 3);
  EXPECT_EQ(renderer.stats().drawCalls, 0);
  EXPECT_EQ(layer.calls, 3);
  EXPECT_EQ(renderer.renderer2D().quadCount(), 1u);
  EXPECT_EQ(r->bounds().center, glm::vec3(1, 2, 3));
  EXPECT_EQ(ps->particleCount(), 5);
  int w = 0, h = 0;
  EXPECT_TRUE(renderer.ReadPixels(w, h).empty());
  engine::Log::StartCapture();
  EXPECT_FALSE(renderer.SaveScreenshot("/tmp/never.png"));
  EXPECT_TRUE(engine::Log::Captured("nothing was rendered"));
  engine::Log::StopCapture();
  renderer.RemoveLayer(&layer);
}

class ReopenTest : public RenderTest {};

TEST_F(ReopenTest, MeshesAndTexturesUploadAgainInANewContext) {
  auto tex = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>{0, 255, 0, 255});
  auto mat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  mat->texture = tex;
  MakeCamera({0, 0, 0, 1});
  auto* r = MakeMesh("Cube", {0, 0, 0}, {1, 1, 1, 1});
  r->SetMaterial(mat);
  const glm::ivec2 c = Center();
  ASSERT_TRUE(ColorNear(PixelAfterFrame(c.x, c.y), {0, 255, 0, 255}));
  engine::Window::Close();
  Frames(1);  // a frame without a context must not touch GL
  ASSERT_TRUE(engine::Window::Open(WIDTH, HEIGHT, "render test", false));
  EXPECT_TRUE(ColorNear(PixelAfterFrame(c.x, c.y), {0, 255, 0, 255}));
}

class BlobShadowTest : public RenderTest {};

TEST_F(BlobShadowTest, DarkensTheGroundUnderTheObjectAndFadesWithHeight) {
  auto* cam = MakeCamera({0, 0, 0, 1});
  cam->transform()->SetPosition({0, 6, 0});
  cam->transform()->SetEulerAngles({90, 0, 0});  // looking straight down
  MakeMesh("Plane", {0, 0, 0}, {1, 1, 1, 1});
  auto* blade = engine::GameObject::Create("Blade");
  blade->transform()->SetPosition({0, 0.5f, 0});
  auto* shadow = blade->AddComponent<engine::BlobShadow>();
  shadow->size = 2.0f;
  shadow->opacity = 0.6f;
  shadow->essential = true;
  const glm::ivec2 c = Center();
  const glm::ivec4 under = PixelAfterFrame(c.x, c.y);
  EXPECT_LT(under.r, 140) << "dark under the blade";
  EXPECT_GT(under.r, 60) << "but not black";
  EXPECT_TRUE(ColorNear(Pixel(c.x + 60, c.y), {255, 255, 255, 255})) << "ground away from it is untouched";
  blade->transform()->SetPosition({0, 10.0f, 0});
  EXPECT_EQ(shadow->CurrentOpacity(), 0.0f);
  EXPECT_TRUE(ColorNear(PixelAfterFrame(c.x, c.y), {255, 255, 255, 255}));
}

}  // namespace
}  // namespace brevo::test

#include "engine/render/Renderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Shader.hpp"
#include "tests/engine/render/RenderFixture.hpp"

#include <epoxy/gl.h>
#include <stb_image.h>

namespace brevo::test {
namespace {

using engine::ShaderKind;

class RendererTest : public RenderTest {};

TEST_F(RendererTest, KnownSceneHasExpectedColoursAtKnownPlaces) {
  engine::Camera* cam = MakeCamera({0, 0, 1, 1});
  MakeMesh("Cube", {0, 0, 0}, {1, 0, 0, 1});
  // A green quad whose centre sits 20 px from the top-left corner, 10 units in front of the camera.
  const glm::vec3 corner = cam->ScreenToWorldPoint({20, 20, 10});
  MakeMesh("Quad", corner, {0, 1, 0, 1}, ShaderKind::Unlit, glm::vec3(0.8f));
  Frames(1);
  const glm::ivec2 c = Center();
  EXPECT_TRUE(ColorNear(Pixel(c.x, c.y), {255, 0, 0, 255})) << "cube in the middle";
  EXPECT_TRUE(ColorNear(Pixel(20, 20), {0, 255, 0, 255})) << "quad at the top-left";
  EXPECT_TRUE(ColorNear(Pixel(WIDTH - 4, HEIGHT - 4), {0, 0, 255, 255})) << "clear colour elsewhere";
  EXPECT_TRUE(ColorNear(Pixel(WIDTH - 20, 20), {0, 0, 255, 255})) << "the quad is not mirrored to the right";
}

TEST_F(RendererTest, PlusXIsToTheRightAndPlusYIsUp) {
  MakeCamera({0, 0, 0, 1});
  MakeMesh("Cube", {2, 0, 0}, {1, 0, 0, 1});
  MakeMesh("Cube", {0, 4, 0}, {0, 1, 0, 1});
  Frames(1);
  const glm::ivec2 c = Center();
  engine::Camera* cam = engine::Camera::main();
  const glm::vec3 right = cam->WorldToScreenPoint({2, 0, 0});
  const glm::vec3 up = cam->WorldToScreenPoint({0, 4, 0});
  EXPECT_GT(right.x, c.x);
  EXPECT_LT(up.y, c.y);
  EXPECT_TRUE(ColorNear(Pixel(int(right.x), int(right.y)), {255, 0, 0, 255}));
  EXPECT_TRUE(ColorNear(Pixel(int(up.x), int(up.y)), {0, 255, 0, 255}));
}

struct LightCase {
  const char* name;
  glm::vec3 lightEuler;  // the light shines along its forward axis
  glm::vec3 ambient;
  int expectedRed;
};

inline void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class LitCubeTest : public RendererTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LitCubeTest, FrontFaceFollowsLightDirection) {
  const LightCase& p = GetParam();
  MakeCamera({0, 0, 0, 1});
  MakeMesh("Cube", {0, 0, 0}, {1, 0, 0, 1}, ShaderKind::Lit, glm::vec3(2.0f));
  auto* lightGo = engine::GameObject::Create("Light");
  lightGo->transform()->SetEulerAngles(p.lightEuler);
  auto* light = lightGo->AddComponent<engine::Light>();
  light->ambient = p.ambient;
  light->color = glm::vec3(1.0f);
  const glm::ivec2 c = Center();
  const glm::ivec4 px = PixelAfterFrame(c.x, c.y);
  EXPECT_NEAR(px.r, p.expectedRed, 4) << p.name;
  EXPECT_EQ(px.g, 0);
  EXPECT_EQ(px.b, 0);
}

INSTANTIATE_TEST_SUITE_P(Lights, LitCubeTest,
                         ::testing::Values(LightCase{"from the camera", {0, 0, 0}, {0, 0, 0}, 255},
                                           LightCase{"from behind the cube", {0, 180, 0}, {0.2f, 0.2f, 0.2f}, 51},
                                           LightCase{"from the side", {0, 90, 0}, {0.5f, 0.5f, 0.5f}, 128},
                                           LightCase{"60 degrees off", {0, 60, 0}, {0, 0, 0}, 128}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST_F(RendererTest, TransparentBlendsOverOpaqueWhateverTheCreationOrder) {
  MakeCamera({0, 0, 0, 1});
  // Created first, so a renderer drawing in creation order would draw it before the opaque quad.
  MakeMesh("Quad", {0, 0, -1}, {1, 0, 0, 0.5f}, ShaderKind::Transparent, glm::vec3(3.0f));
  MakeMesh("Quad", {0, 0, 0}, {0, 1, 0, 1}, ShaderKind::Unlit, glm::vec3(3.0f));
  const glm::ivec2 c = Center();
  EXPECT_TRUE(ColorNear(PixelAfterFrame(c.x, c.y), {128, 128, 0, 255}, 4));
  EXPECT_EQ(engine::Renderer::Get().stats().opaqueDraws, 1);
  EXPECT_EQ(engine::Renderer::Get().stats().transparentDraws, 1);
}

TEST_F(RendererTest, TransparentBehindOpaqueIsHidden) {
  MakeCamera({0, 0, 0, 1});
  MakeMesh("Quad", {0, 0, 1}, {1, 0, 0, 0.5f}, ShaderKind::Transparent, glm::vec3(3.0f));
  MakeMesh("Quad", {0, 0, 0}, {0, 1, 0, 1}, ShaderKind::Unlit, glm::vec3(3.0f));
  const glm::ivec2 c = Center();
  EXPECT_TRUE(ColorNear(PixelAfterFrame(c.x, c.y), {0, 255, 0, 255}));
}

TEST_F(RendererTest, TransparentSurfacesBlendFarToNear) {
  MakeCamera({0, 0, 0, 1});
  // The near blue one is created first; far-to-near sorting must still draw the red one first.
  MakeMesh("Quad", {0, 0, -1}, {0, 0, 1, 0.5f}, ShaderKind::Transparent, glm::vec3(3.0f));
  MakeMesh("Quad", {0, 0, 1}, {1, 0, 0, 0.5f}, ShaderKind::Transparent, glm::vec3(3.0f));
  const glm::ivec2 c = Center();
  // black -> red at half: (128,0,0) -> blue at half over it: (64,0,128).
  EXPECT_TRUE(ColorNear(PixelAfterFrame(c.x, c.y), {64, 0, 128, 255}, 4));
}

TEST_F(RendererTest, SubMeshesUseOneMaterialEach) {
  MakeCamera({0, 0, 0, 1});
  auto mesh = engine::MeshLibrary::MakeQuad(4.0f, 2.0f);
  // Split the quad's two triangles into two sub-meshes: top-right half and bottom-left half.
  const auto all = mesh->subMeshes[0];
  mesh->subMeshes = {{all[0], all[1], all[2]}, {all[3], all[4], all[5]}};
  mesh->MarkChanged();
  auto* r = MakeMesh("Quad", {0, 0, 0}, {1, 0, 0, 1});
  r->SetMesh(mesh);
  r->SetMaterials({std::make_shared<engine::Material>(ShaderKind::Unlit, glm::vec4(1, 0, 0, 1)),
                   std::make_shared<engine::Material>(ShaderKind::Unlit, glm::vec4(0, 1, 0, 1))});
  Frames(1);
  engine::Camera* cam = engine::Camera::main();
  const glm::vec3 topRight = cam->WorldToScreenPoint({1.5f, 0.7f, 0});
  const glm::vec3 bottomLeft = cam->WorldToScreenPoint({-1.5f, -0.7f, 0});
  EXPECT_TRUE(ColorNear(Pixel(int(topRight.x), int(topRight.y)), {255, 0, 0, 255}));
  EXPECT_TRUE(ColorNear(Pixel(int(bottomLeft.x), int(bottomLeft.y)), {0, 255, 0, 255}));
  EXPECT_EQ(engine::Renderer::Get().stats().meshDraws, 2);
}

TEST_F(RendererTest, InactiveAndDisabledRenderersAreNotDrawn) {
  MakeCamera({0, 0, 1, 1});
  auto* a = MakeMesh("Cube", {0, 0, 0}, {1, 0, 0, 1});
  auto* b = MakeMesh("Cube", {0, 0, 0}, {0, 1, 0, 1});
  a->gameObject()->SetActive(false);
  b->SetEnabled(false);
  const glm::ivec2 c = Center();
  EXPECT_TRUE(ColorNear(PixelAfterFrame(c.x, c.y), {0, 0, 255, 255}));
  EXPECT_EQ(engine::Renderer::Get().stats().meshDraws, 0);
  b->SetEnabled(true);
  EXPECT_TRUE(ColorNear(PixelAfterFrame(c.x, c.y), {0, 255, 0, 255}));
}

TEST_F(RendererTest, ObjectsOutsideTheViewAreSkippedAndEdgesStillDraw) {
  MakeCamera({0, 0, 0, 1});
  MakeMesh("Cube", {0, 0, -20}, {1, 0, 0, 1});   // behind the camera
  MakeMesh("Cube", {0, 0, 2000}, {1, 0, 0, 1});  // beyond the far plane
  MakeMesh("Cube", {40, 0, 0}, {1, 0, 0, 1});    // far to the right
  // Centre outside the view, but its big box reaches in: it must still be drawn.
  auto* edge = MakeMesh("Cube", {0, 6, 0}, {0, 1, 0, 1}, ShaderKind::Unlit, glm::vec3(8.0f));
  Frames(1);
  EXPECT_EQ(engine::Renderer::Get().stats().culled, 3);
  EXPECT_EQ(engine::Renderer::Get().stats().meshDraws, 1);
  const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(edge->transform()->position() - glm::vec3(0, 3.5f, 0));
  EXPECT_TRUE(ColorNear(Pixel(int(p.x), int(p.y)), {0, 255, 0, 255}));
}

TEST_F(RendererTest, ScreenshotWritesTheFrameAsPng) {
  MakeCamera({0, 0, 1, 1});
  MakeMesh("Cube", {0, 0, 0}, {1, 0, 0, 1});
  Frames(1);
  TempDir dir;
  const std::string file = dir.file("shot.png");
  ASSERT_TRUE(engine::Renderer::Get().SaveScreenshot(file));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, WIDTH);
  EXPECT_EQ(h, HEIGHT);
  auto at = [&](int x, int y) {
    const unsigned char* p = data + (y * w + x) * 4;
    return glm::ivec4(p[0], p[1], p[2], p[3]);
  };
  const glm::ivec2 c = Center();
  EXPECT_TRUE(ColorNear(at(c.x, c.y), {255, 0, 0, 255}));
  EXPECT_TRUE(ColorNear(at(2, 2), {0, 0, 255, 255}));
  stbi_image_free(data);
}

TEST_F(RendererTest, ScreenshotOfAnUnwritableFileFailsWithTheReason) {
  MakeCamera();
  Frames(1);
  engine::Log::StartCapture();
  EXPECT_FALSE(engine::Renderer::Get().SaveScreenshot("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(engine::Log::Captured("/nonexistent-dir/shot.png"));
  engine::Log::StopCapture();
}

TEST_F(RendererTest, NoCameraClearsToTheFallbackColour) {
  engine::Renderer::Get().fallbackClearColor = {1, 1, 0, 1};
  EXPECT_TRUE(ColorNear(PixelAfterFrame(5, 5), {255, 255, 0, 255}));
}

// Pixels that are neither black nor white: the blended edge samples of anti-aliasing.
int EdgeShades() {
  int w = 0, h = 0;
  const auto px = engine::Renderer::Get().ReadPixels(w, h);
  int n = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) n += (px[i] > 20 && px[i] < 235) ? 1 : 0;
  return n;
}

TEST_F(RendererTest, AntiAliasingFollowsTheQualitySetting) {
  MakeCamera({0, 0, 0, 1});
  auto* r = MakeMesh("Quad", {0, 0, 0}, {1, 1, 1, 1}, ShaderKind::Unlit, glm::vec3(4.0f));
  r->transform()->SetEulerAngles({0, 0, 30});
  // Pinned as a player's choice, which the driver's tier leaves alone.
  engine::Quality::Get().SetPlayerAntiAliasing(4);
  Frames(1);
  EXPECT_EQ(engine::Renderer::Get().samples(), 4);
  EXPECT_GT(EdgeShades(), 20);
  engine::Quality::Get().SetPlayerAntiAliasing(0);
  Frames(1);
  EXPECT_EQ(engine::Renderer::Get().samples(), 0);
  EXPECT_EQ(EdgeShades(), 0);
}

// The driver this test runs on decides the default: a software rasteriser draws without the
// level's anti-aliasing, a graphics card with it. The game sets its level after the first frames
// (the loading scene), and the tier must still hold then; a player's choice wins over both.
TEST_F(RendererTest, ASoftwareRasteriserDrawsAtItsOwnAntiAliasingTierUnlessThePlayerChoseOne) {
  MakeCamera({0, 0, 0, 1});
  auto* r = MakeMesh("Quad", {0, 0, 0}, {1, 1, 1, 1}, ShaderKind::Unlit, glm::vec3(4.0f));
  r->transform()->SetEulerAngles({0, 0, 30});
  engine::Quality& quality = engine::Quality::Get();
  engine::Renderer& renderer = engine::Renderer::Get();
  engine::Log::StartCapture();
  Frames(2);
  const std::string log = engine::Log::StopCapture();
  const std::string driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool software = engine::IsSoftwareRasterizer(driver);
  SCOPED_TRACE(driver);
  const int tier = software ? engine::Quality::SOFTWARE_ANTI_ALIASING : 4;
  EXPECT_EQ(renderer.samples(), tier);
  EXPECT_EQ(EdgeShades() > 0, tier > 0);
  quality.SetQualityLevel(5, true);
  quality.SetAntiAliasing(4);  // what the game restores when it leaves a mini-game
  Frames(1);
  EXPECT_EQ(renderer.samples(), tier) << "the level's own anti-aliasing stays under the driver's tier";
  // Told once, with the driver's name, when the renderer first meets the context.
  EXPECT_NE(log.find("drawing with " + driver), std::string::npos) << log;
  EXPECT_EQ(log.find("drawing with ", log.find("drawing with ") + 1), std::string::npos) << log;
  EXPECT_EQ(log.find("software rasteriser") != std::string::npos, software) << log;

  quality.SetPlayerAntiAliasing(2);
  Frames(1);
  EXPECT_EQ(renderer.samples(), 2);
  EXPECT_GT(EdgeShades(), 20);
  quality.SetPlayerAntiAliasing(std::nullopt);
  Frames(1);
  EXPECT_EQ(renderer.samples(), tier);
}

// The tests' window is hidden: nobody could see a presented frame, so none is presented, and the
// multisampled frame is resolved when it is read. Each read must still show the frame just drawn.
TEST_F(RendererTest, AHiddenWindowIsNotPresentedToAndEveryReadShowsTheLastFrame) {
  ASSERT_FALSE(engine::Window::isShown());
  engine::Quality::Get().SetPlayerAntiAliasing(4);
  engine::Camera* cam = MakeCamera();
  engine::Renderer& renderer = engine::Renderer::Get();
  struct Case {
    glm::vec4 clear;
    glm::ivec4 want;
  };
  const Case cases[] = {
      {{1, 0, 0, 1}, {255, 0, 0, 255}}, {{0, 1, 0, 1}, {0, 255, 0, 255}}, {{0, 0, 1, 1}, {0, 0, 255, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.want));
    cam->backgroundColor = c.clear;
    Frames(2);  // the pass clock reports the frame before the last
    EXPECT_TRUE(ColorNear(Pixel(3, 3), c.want));
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = renderer.ReadPixels(w, h);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(WIDTH * HEIGHT * 4));
    EXPECT_TRUE(ColorNear({px[0], px[1], px[2], px[3]}, c.want));
  }
  EXPECT_EQ(renderer.samples(), 4);
  EXPECT_GT(renderer.passClock().lastFrame().cpu(engine::RenderPass::Clear), 0.0);
  EXPECT_EQ(renderer.passClock().lastFrame().cpu(engine::RenderPass::Present), 0.0);
}

TEST(ShaderSourceTest, BuiltinShadersCompileForDesktopAndForGles) {
  if (!engine::Window::isOpen()) engine::Window::Open(64, 64, "shader test", false);
  ASSERT_TRUE(engine::Window::isOpen());
  for (auto which : {engine::BuiltinShader::Mesh, engine::BuiltinShader::Sprite}) {
    engine::Shader desktop;
    EXPECT_TRUE(desktop.Compile("desktop", engine::BuiltinShaders::VertexSource(which),
                                engine::BuiltinShaders::FragmentSource(which), engine::GlslDialect::Gl330))
        << desktop.lastError();
    // Desktop drivers with ES 3 compatibility accept "#version 300 es" too, which checks the mobile
    // dialect of the very same text.
    if (epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) {
      engine::Shader es;
      EXPECT_TRUE(es.Compile("es", engine::BuiltinShaders::VertexSource(which),
                             engine::BuiltinShaders::FragmentSource(which), engine::GlslDialect::Gles300))
          << es.lastError();
    }
  }
}

TEST(ShaderSourceTest, BrokenShaderReportsTheDriverMessage) {
  if (!engine::Window::isOpen()) engine::Window::Open(64, 64, "shader test", false);
  ASSERT_TRUE(engine::Window::isOpen());
  engine::Shader s;
  engine::Log::StartCapture();
  EXPECT_FALSE(s.Compile("broken", "void main() { gl_Position = vec4(1.0) }", "void main() {}"));
  EXPECT_FALSE(s.valid());
  EXPECT_FALSE(s.lastError().empty());
  EXPECT_TRUE(engine::Log::Captured("shader broken"));
  engine::Log::StopCapture();
}

}  // namespace
}  // namespace brevo::test

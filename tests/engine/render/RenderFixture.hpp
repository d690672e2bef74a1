#pragma once
// Render tests draw for real: one hidden window (SDL's offscreen driver under CTest) for the whole
// test program, a fresh engine per test, and helpers to build scenes and read pixels back.
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace brevo::test {

class RenderTest : public EngineTest {
 protected:
  static constexpr int WIDTH = 180;
  static constexpr int HEIGHT = 320;

  static void SetUpTestSuite() {
    if (!engine::Window::isOpen()) engine::Window::Open(WIDTH, HEIGHT, "render test", false);
  }

  void SetUp() override {
    // Some tests close the window to check the null renderer; the next one opens it again.
    SetUpTestSuite();
    EngineTest::SetUp();
    ASSERT_TRUE(engine::Window::isOpen()) << "no GL 3.3 context (is SDL_VIDEODRIVER=offscreen set?)";
  }

  // A camera at z = -10 looking along +Z, clearing to `clear`.
  engine::Camera* MakeCamera(const glm::vec4& clear = {0, 0, 1, 1}) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->backgroundColor = clear;
    return cam;
  }

  engine::MeshRenderer* MakeMesh(const char* mesh, const glm::vec3& pos, const glm::vec4& color,
                                 engine::ShaderKind shader = engine::ShaderKind::Unlit,
                                 const glm::vec3& scale = glm::vec3(1.0f)) {
    auto* go = engine::GameObject::Create(mesh);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::MeshLibrary::Get(mesh));
    r->SetMaterial(std::make_shared<engine::Material>(shader, color));
    return r;
  }

  // Renders one frame and reads a pixel (x, y from the top-left).
  glm::ivec4 PixelAfterFrame(int x, int y) {
    Frames(1);
    return Pixel(x, y);
  }
  glm::ivec4 Pixel(int x, int y) { return glm::ivec4(engine::Renderer::Get().ReadPixel(x, y)); }
  glm::ivec2 Center() const { return {WIDTH / 2, HEIGHT / 2}; }
};

// Colours read back from 8-bit targets may be off by rounding.
inline ::testing::AssertionResult ColorNear(const glm::ivec4& got, const glm::ivec4& want, int tolerance = 3) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(got[i] - want[i]) > tolerance) {
      return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                           << ") want (" << want.r << "," << want.g << "," << want.b << "," << want.a
                                           << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace brevo::test

#pragma once
// UI tests run a real engine with a canvas on a screen of a chosen size. Without a window the
// renderer records the 2D pass (quads and vertices) instead of drawing, which is what layout and
// geometry tests read; touches go in through engine::Input like a finger's.
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Device.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    // A window left open by a render test would impose its own size on the screen.
    if (engine::Window::isOpen()) engine::Window::Close();
    EngineTest::SetUp();
    SetScreen(720, 1280);
    canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  }

  void SetScreen(int w, int h) {
    engine::Device::SetScreenSize(w, h);
    engine::Input::Get().SetScreenSize(w, h);
  }

  // A rectangle of `size` canvas units at an anchored position from the parent's centre.
  static engine::RectTransform* MakeRect(const char* name, engine::Transform* parent, glm::vec2 size,
                                         glm::vec2 pos = {0, 0}) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = engine::RectTransform::Of(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  engine::Image* MakeImage(const char* name, glm::vec2 size, glm::vec2 pos = {0, 0},
                           engine::Transform* parent = nullptr) {
    auto* rt = MakeRect(name, parent ? parent : canvas->transform(), size, pos);
    return rt->gameObject()->AddComponent<engine::Image>();
  }

  // A finger down and up at a screen pixel, one frame each.
  void Tap(glm::vec2 p, int finger = 0) {
    engine::Input::Get().InjectDown(finger, p);
    Frames(1);
    engine::Input::Get().InjectUp(finger, p);
    Frames(1);
  }
  // Down at a, moving in steps to b, up at b.
  void Drag(glm::vec2 a, glm::vec2 b, int steps = 5, int finger = 0) {
    auto& in = engine::Input::Get();
    in.InjectDown(finger, a);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      in.InjectMove(finger, a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    in.InjectUp(finger, b);
    Frames(1);
  }

  engine::Canvas* canvas = nullptr;
};

// Drawn for real: a hidden window (SDL's offscreen driver under CTest), pixels read back.
class UiRenderTest : public EngineTest {
 protected:
  static constexpr int W = 360, H = 640;

  void SetUp() override {
    if (!engine::Window::isOpen()) engine::Window::Open(W, H, "ui render test", false);
    EngineTest::SetUp();
    ASSERT_TRUE(engine::Window::isOpen()) << "no GL 3.3 context (is SDL_VIDEODRIVER=offscreen set?)";
    canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  }
  glm::ivec4 Pixel(int x, int y) { return glm::ivec4(engine::Renderer::Get().ReadPixel(x, y)); }

  engine::Canvas* canvas = nullptr;
};

}  // namespace brevo::test

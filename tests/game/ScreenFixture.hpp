#pragma once
// The whole game drawn for real at a phone's window size (SDL's offscreen driver under CTest):
// booted through its own start scenes with the desktop SDK, a profile of the test's own and the
// shipped assets, up to the game scene waiting for the first drag. Tests open what a player would
// see over it, look at pixels of the frame and keep a PNG of it in the build tree
// ("screens/<name>.png", next to the test program) for a person to look at.
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/bridge/DesktopSdkPresenter.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/play/BrevoGameView.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace brevo::test {

class GameScreenTest : public EngineTest {
 public:
  static constexpr int W = 540, H = 960;
  static constexpr float DT = 1.0f / 60.0f;

  // A rectangle of window pixels, origin top-left.
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };

 protected:
  // The window's size for this test: a test of another size sets these in its constructor.
  int windowW = W, windowH = H;

  void SetUp() override {
    // A window of another size, left by an earlier test, would give the game its size.
    if (engine::Window::isOpen() &&
        (engine::Window::DrawableWidth() != windowW || engine::Window::DrawableHeight() != windowH)) {
      engine::Window::Close();
    }
    if (!engine::Window::isOpen()) engine::Window::Open(windowW, windowH, "screen test", false);
    EngineTest::SetUp();
    ASSERT_TRUE(engine::Window::isOpen()) << "no GL 3.3 context (is SDL_VIDEODRIVER=offscreen set?)";
    OpenStore();
    if (HasFatalFailure()) return;
    DesktopSdkSettings sdk;
    sdk.ads = AdReadiness::Always;
    sdk.adSeconds = 0.5f;
    AndroidUtils::SetSdk(std::make_unique<DesktopSdk>(sdk));
    DesktopSdkPresenter::Install();
    SetUpGame();
    ASSERT_TRUE(engine().scenes().LoadScene(FIRST_SCENE));
    // The start scenes prepare the game and hand over to the game scene within a few seconds.
    for (int i = 0; i < 600 && !InGameScene(); ++i) Frames(1, DT);
    ASSERT_TRUE(InGameScene()) << "the boot never reached " << GAME_SCENE;
    Frames(30, DT);
    view = BrevoGameView::InScene(&engine().scenes().activeScene());
    ASSERT_NE(view, nullptr);
  }
  bool InGameScene() { return engine().scenes().activeScene().name() == GAME_SCENE; }
  // Opens the store file in the test's data folder, as the game's start does; a test of a store in
  // trouble prepares the file first.
  virtual void OpenStore() { ASSERT_TRUE(engine::KeyValueStore::Get().Open(dataDir().file("store.db"))); }

  // Saves the last frame as screens/<name>.png and returns the path.
  std::string Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screens";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(engine::Renderer::Get().SaveScreenshot(path)) << path;
    return path;
  }

  glm::ivec4 Pixel(int x, int y) const { return glm::ivec4(engine::Renderer::Get().ReadPixel(x, y)); }

  // Where an interface object lies on the window.
  static Box BoxOf(engine::GameObject* go) {
    const engine::Rect2D r = engine::RectTransform::Of(go)->ScreenRect();
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
  }
  static bool Inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }
  Box WholeWindow() const { return {0, 0, windowW, windowH}; }

  // How many different colours (in steps of 16 per channel) a part of the frame shows, sampled on
  // a grid: a blank or single-colour frame shows one or two, a drawn dialog dozens.
  int Colours(const Box& b, int step = 4) const {
    std::set<int> seen;
    for (int y = b.y; y < b.y + b.h; y += step) {
      for (int x = b.x; x < b.x + b.w; x += step) {
        const glm::ivec4 c = Pixel(x, y);
        seen.insert((c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16);
      }
    }
    return static_cast<int>(seen.size());
  }

  // The average colour of a part of the frame.
  glm::vec3 Mean(const Box& b, int step = 4) const {
    glm::dvec3 sum(0.0);
    int n = 0;
    for (int y = b.y; y < b.y + b.h; y += step) {
      for (int x = b.x; x < b.x + b.w; x += step) {
        sum += glm::dvec3(glm::ivec3(Pixel(x, y)));
        ++n;
      }
    }
    return n > 0 ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0.0f);
  }
  static float Brightness(glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; }

  // The object of that name anywhere in the active scene (nullptr when none).
  static engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find(name); }
  // The first object of that name below `node`, itself included (nullptr when none).
  static engine::GameObject* Below(engine::GameObject* node, const std::string& name) {
    if (node == nullptr || node->name() == name) return node;
    for (const auto& child : node->children()) {
      if (engine::GameObject* found = Below(child.get(), name)) return found;
    }
    return nullptr;
  }

  // A finger down and up on the middle of the object's rectangle, one frame each.
  void TapOn(engine::GameObject* go) {
    const Box b = BoxOf(go);
    const glm::vec2 at{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    engine::Input::Get().InjectDown(0, at);
    Frames(1, DT);
    engine::Input::Get().InjectUp(0, at);
    Frames(1, DT);
  }

  // The first drag, low in the middle of the window, as a player starts the run; the finger is
  // lifted again.
  void DragToStart() {
    const glm::vec2 from{W * 0.5f, H * 0.8f};
    engine::Input::Get().InjectDown(0, from);
    Frames(1, DT);
    for (int i = 1; i <= 6; ++i) {
      engine::Input::Get().InjectMove(0, from + glm::vec2(4.0f * static_cast<float>(i), 0.0f));
      Frames(1, DT);
    }
    engine::Input::Get().InjectUp(0, from + glm::vec2(24.0f, 0.0f));
    Frames(2, DT);
  }

  BrevoGameView* view = nullptr;
};

}  // namespace brevo::test

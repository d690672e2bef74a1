// A real mouse click, through the X server, SDL's event queue and engine::Input, reaching a
// button. The test re-runs itself under xvfb-run with SDL's X11 driver, so it needs no display of
// its own; without xvfb-run or xdotool it is skipped.
#include "engine/ui/Button.hpp"
#include "engine/ui/UiInput.hpp"
#include "tests/engine/ui/UiFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace brevo::test {
namespace {

constexpr const char* CHILD_ENV = "BREVO_UI_REAL_CLICK_CHILD";
constexpr const char* XVFB_RUN = "/usr/bin/xvfb-run";
constexpr const char* XDOTOOL = "/usr/bin/xdotool";
constexpr const char* TITLE = "brevo ui click";

// The part that runs inside the virtual display: a window with one button, clicked by xdotool.
int RunChild() {
  engine::Engine engine;
  // The click arrives right after the pointer enters and focuses the window; SDL would otherwise
  // drop it as the click that focused the window.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!engine::Window::Open(360, 640, TITLE, true)) return 3;
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  auto* go = engine::GameObject::Create("Button", canvas->transform());
  engine::RectTransform::Of(go)->SetSizeDelta({300, 200});
  go->AddComponent<engine::Image>();
  int clicks = 0;
  go->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  engine.Tick(1.0f / 60.0f);
  // xdotool waits for the window to be mapped (there is no window manager to focus it; pointer
  // events go to the window under the pointer anyway), then clicks its centre; the events are queued in
  // the X server before it returns.
  const ProcessResult xdo = RunProcess({XDOTOOL, "search", "--sync", "--onlyvisible", "--name", TITLE,
                                        "mousemove", "--window", "%1", "180", "320", "click", "1"});
  if (xdo.exitCode != 0) {
    std::printf("xdotool failed: %s\n", xdo.output.c_str());
    return 4;
  }
  // Bounded by events, not by time: stop once the click has come through.
  for (int i = 0; i < 500 && clicks == 0; ++i) {
    SDL_Event e;
    while (SDL_WaitEventTimeout(&e, 10)) {
      engine::Input::Get().HandleEvent(e);
    }
    engine.Tick(1.0f / 60.0f);
  }
  std::printf("clicks %d\n", clicks);
  engine::Window::Close();
  return clicks == 1 ? 0 : 5;
}

TEST(UiInputRealClick, AMouseClickThroughTheWindowSystemReachesAButton) {
  if (std::getenv(CHILD_ENV)) {
    // Inside xvfb-run: the whole test is the child's run.
    EXPECT_EQ(RunChild(), 0);
    return;
  }
  if (!std::filesystem::exists(XVFB_RUN) || !std::filesystem::exists(XDOTOOL)) {
    GTEST_SKIP() << "xvfb-run and xdotool are needed for a real click";
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const ProcessResult r = RunProcess({XVFB_RUN, "-a", "-s", "-screen 0 800x800x24", self,
                                      "--gtest_filter=UiInputRealClick.*"},
                                     {std::string(CHILD_ENV) + "=1", "SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("clicks 1"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace brevo::test

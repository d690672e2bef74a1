// The home view as a player reaches it from the game view's back button, drawn for real.
#include "game/bridge/DesktopSdkPresenter.hpp"
#include "game/ui/BrevoMainHome.hpp"
#include "tests/game/ScreenFixture.hpp"

namespace brevo {
namespace {

class BrevoMainHomeScreenTest : public test::GameScreenTest {
 protected:
  // How many sampled pixels of the box are the title's gold.
  int GoldPixels(const Box& b) const {
    // Samples every third pixel in both directions, about one in nine, so the count is far below
    // the real gold area. Strong red and green with weak blue passes as gold; white fails on its
    // blue.
    int n = 0;
    for (int y = b.y; y < b.y + b.h; y += 3) {
      for (int x = b.x; x < b.x + b.w; x += 3) {
        const glm::ivec4 c = Pixel(x, y);
        if (c.r > 200 && c.g > 150 && c.b < 110) ++n;
      }
    }
    return n;
  }
};

TEST_F(BrevoMainHomeScreenTest, TheHomeShowsTitleButtonsAndBothAdvertsAboveEachOther) {
  ASSERT_TRUE(view->ndBack);
  TapOn(view->ndBack.Get());
  // The scene change takes some frames, so this waits for up to 60 and stops early once the menu
  // is active. The assertion after it tells arrival from running out of frames.
  for (int i = 0; i < 60 && engine().scenes().activeScene().name() != MENU_SCENE; ++i) Frames(1, DT);
  ASSERT_EQ(engine().scenes().activeScene().name(), MENU_SCENE);
  ASSERT_NE(engine::FindObjectOfType<BrevoMainHome>(), nullptr);
  RunFor(0.5f, DT);
  Shot("home_view");

  EXPECT_GT(Colours(WholeWindow()), 40) << "the home is blank";
  const Box logo = BoxOf(Named("Logo"));
  EXPECT_TRUE(Inside(logo, WholeWindow()));
  EXPECT_GT(GoldPixels(logo), 40) << "the gold title is not drawn";
  EXPECT_LT(logo.y + logo.h, H / 3) << "the title stands in the upper third";

  const Box start = BoxOf(Named("Start"));
  // Averages the middle half of the button in each direction, which keeps its edges and the
  // background out of the mean.
  const glm::vec3 green = Mean({start.x + start.w / 4, start.y + start.h / 4, start.w / 2, start.h / 2});
  EXPECT_GT(green.g, green.r + 40.0f) << "the start button is not green";
  EXPECT_GT(green.g, green.b + 40.0f);
  const Box skin = BoxOf(Named("Skin"));
  // Samples from the middle to five sixths of the width, so the left half of the button does not
  // count.
  const glm::vec3 yellow = Mean({skin.x + skin.w / 2, skin.y + skin.h / 4, skin.w / 3, skin.h / 2});
  EXPECT_GT(yellow.r, yellow.b + 60.0f) << "the skin button is not yellow";

  // Under the buttons: the native slot, then the banner strip at the very bottom.
  DesktopSdk* desktop = DesktopSdk::Active();
  ASSERT_NE(desktop, nullptr);
  ASSERT_TRUE(desktop->nativeShown());
  ASSERT_TRUE(desktop->bannerShown());
  const engine::Rect2D slot = DesktopSdkPresenter::NativeSlotRect(*desktop, W, H);
  EXPECT_LT(skin.y + skin.h, static_cast<int>(slot.y)) << "the slot covers the skin button";
  const glm::vec3 native = Mean({static_cast<int>(slot.x) + 4, static_cast<int>(slot.y) + 4, 60, static_cast<int>(slot.h) - 8});
  EXPECT_GT(native.g, native.r + 40.0f) << "the native slot is not drawn";
  // A patch from 20 to 4 pixels above the window's lower edge, near the left side.
  const glm::vec3 banner = Mean({4, H - 20, 60, 16});
  EXPECT_GT(banner.b, banner.r + 60.0f) << "the banner strip is not drawn";
}

}  // namespace
}  // namespace brevo

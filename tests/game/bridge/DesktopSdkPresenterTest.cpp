#include "game/bridge/DesktopSdkPresenter.hpp"

#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

class DesktopSdkPresenterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DesktopSdkSettings settings;
    settings.adSeconds = 3.0f;
    auto owned = std::make_unique<DesktopSdk>(settings, [](const std::vector<std::string>&) { return true; });
    sdk = owned.get();
    AndroidUtils::SetSdk(std::move(owned));
    presenter = &DesktopSdkPresenter::Install();
  }
  // Quads the last frame drew that cover the given point.
  int QuadsCovering(glm::vec2 p) {
    const auto& v = engine::Renderer::Get().renderer2D().vertices();
    int n = 0;
    for (size_t i = 0; i + 5 < v.size(); i += 6) {
      glm::vec2 lo = v[i].position, hi = v[i].position;
      for (size_t k = 0; k < 6; ++k) {
        lo = glm::min(lo, v[i + k].position);
        hi = glm::max(hi, v[i + k].position);
      }
      if (p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y) ++n;
    }
    return n;
  }
  DesktopSdk* sdk = nullptr;
  DesktopSdkPresenter* presenter = nullptr;
};

TEST_F(DesktopSdkPresenterTest, BannerStripIsDrawnAtTheBottomOnlyWhileShown) {
  Frames(1);
  const auto& r2d = engine::Renderer::Get().renderer2D();
  ASSERT_GT(r2d.screenWidth(), 0);
  const glm::vec2 bottom{r2d.screenWidth() / 2.0f, r2d.screenHeight() - 5.0f};
  const glm::vec2 top{bottom.x, 5};
  EXPECT_EQ(QuadsCovering(bottom), 0);
  AndroidUtils::Instance()->CallStatic("showBannerAd", {std::string("bottom")});
  Frames(1);
  EXPECT_GE(QuadsCovering(bottom), 1);
  EXPECT_EQ(QuadsCovering(top), 0);
  AndroidUtils::Instance()->CallStatic("removeBannerAd", {std::string("bottom")});
  Frames(1);
  EXPECT_EQ(QuadsCovering(bottom), 0);
}

TEST_F(DesktopSdkPresenterTest, RewardedVideoCoversTheScreenAndItsSkipButtonSkips) {
  AndroidUtils::Instance()->CallStatic("showRewardVideoAd", {});
  Frames(1);
  const auto& r2d = engine::Renderer::Get().renderer2D();
  ASSERT_NE(sdk->panel(), nullptr);
  EXPECT_GE(QuadsCovering({5, 5}), 1) << "the panel covers the whole screen";
  const engine::Rect2D skip = presenter->SkipButtonRect(r2d.screenWidth(), r2d.screenHeight());
  const glm::vec2 centre{skip.x + skip.w / 2, skip.y + skip.h / 2};
  EXPECT_GE(QuadsCovering(centre), 2) << "the skip button lies over the panel";

  // A tap outside the button does nothing; one on it skips.
  engine::Input::Get().InjectDown(0, {centre.x, centre.y + skip.h * 3});
  engine::Input::Get().InjectUp(0, {centre.x, centre.y + skip.h * 3});
  Frames(3);
  ASSERT_NE(sdk->panel(), nullptr);
  engine::Input::Get().InjectDown(0, centre);
  engine::Input::Get().InjectUp(0, centre);
  Frames(5);
  EXPECT_EQ(sdk->panel(), nullptr);
}

}  // namespace
}  // namespace brevo::test

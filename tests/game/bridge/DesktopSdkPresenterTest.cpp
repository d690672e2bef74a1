#include "game/bridge/DesktopSdkPresenter.hpp"

#include "engine/input/Input.hpp"
#include "engine/platform/Device.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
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

// The native slot is a panel above the banner's strip, raised by its y offset, drawn only while
// shown; it never covers the banner's place.
TEST_F(DesktopSdkPresenterTest, NativeSlotIsDrawnAboveTheBannerOnlyWhileShown) {
  Frames(1);
  const auto& r2d = engine::Renderer::Get().renderer2D();
  const int w = r2d.screenWidth(), h = r2d.screenHeight();
  ASSERT_GT(w, 0);
  const glm::vec2 bannerPlace{w / 2.0f, h - 5.0f};
  for (int offsetY : {0, 40}) {
    SCOPED_TRACE(offsetY);
    AndroidUtils::Instance()->CallStatic("showNativeAd", {std::string("ads"), 0, offsetY});
    Frames(1);
    const engine::Rect2D slot = DesktopSdkPresenter::NativeSlotRect(*sdk, w, h);
    EXPECT_NEAR(slot.y + slot.h, h * 0.92f - static_cast<float>(offsetY), 1.0f);
    EXPECT_GE(QuadsCovering({slot.x + slot.w / 2, slot.y + slot.h / 2}), 1);
    EXPECT_EQ(QuadsCovering(bannerPlace), 0);
    AndroidUtils::Instance()->CallStatic("removeNativeAd", {std::string("ads")});
    Frames(1);
    EXPECT_EQ(QuadsCovering({slot.x + slot.w / 2, slot.y + slot.h / 2}), 0);
  }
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

// As on a phone, a full-screen advert covers the game: a tap on a button under it does not reach
// the button, a finger held down when it opened is taken back, and once it has gone the same tap
// works again.
TEST_F(DesktopSdkPresenterTest, NoTouchReachesTheGameUnderAFullScreenAdvert) {
  engine::Device::SetScreenSize(720, 1280);
  engine::Input::Get().SetScreenSize(720, 1280);
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  auto* rect = engine::RectTransform::Of(engine::GameObject::Create("Claim", canvas->transform()));
  rect->SetSizeDelta({400.0f, 400.0f});
  rect->gameObject()->AddComponent<engine::Image>();
  int clicks = 0;
  rect->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  const glm::vec2 middle{360.0f, 640.0f};
  auto tap = [&] {
    engine::Input::Get().InjectDown(0, middle);
    Frames(1);
    engine::Input::Get().InjectUp(0, middle);
    Frames(1);
  };
  tap();
  ASSERT_EQ(clicks, 1) << "the button takes a tap while nothing covers it";

  engine::Input::Get().InjectDown(1, {100.0f, 100.0f});  // held down as the advert opens
  Frames(1);
  AndroidUtils::Instance()->CallStatic("showInterstitalAd", {});
  Frames(1);
  ASSERT_NE(sdk->panel(), nullptr);
  const std::vector<engine::Touch>& seen = engine::Input::Get().touches();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].phase, engine::TouchPhase::Canceled);
  tap();
  tap();
  EXPECT_EQ(clicks, 1) << "a tap went through the advert";
  EXPECT_TRUE(engine::Input::Get().touches().empty());

  RunFor(3.5f);
  ASSERT_EQ(sdk->panel(), nullptr);
  tap();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace brevo::test

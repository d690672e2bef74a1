#include "engine/ui/Toggle.hpp"

#include "tests/engine/ui/UiFixture.hpp"

namespace brevo::test {
namespace {

TEST_F(UiTest, AToggleFlipsOnEachClickAndShowsItsCheckmark) {
  auto* bg = MakeImage("Music", {120, 120});
  auto* check = MakeImage("Check", {80, 80}, {0, 0}, bg->transform());
  check->raycastTarget = false;
  auto* toggle = bg->gameObject()->AddComponent<engine::Toggle>();
  toggle->graphic = check->gameObject();
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  Frames(1);
  EXPECT_TRUE(check->gameObject()->activeSelf());

  Tap({360, 640});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(check->gameObject()->activeSelf());
  Tap({360, 640});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->gameObject()->activeSelf());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  toggle->SetIsOn(false, false);  // code restoring a stored switch: no notice
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_FALSE(check->gameObject()->activeSelf());
}

}  // namespace
}  // namespace brevo::test

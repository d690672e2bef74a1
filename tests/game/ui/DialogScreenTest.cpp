// The dialogs as a player sees them over the game scene, drawn for real.
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/ui/BrevoDailyBonusComponent.hpp"
#include "game/ui/BrevoWheelComponent.hpp"
#include "game/ui/PauseComponent.hpp"
#include "game/ui/ReviveComponent.hpp"
#include "tests/game/ScreenFixture.hpp"

namespace brevo {
namespace {

class DialogScreenTest : public test::GameScreenTest {
 protected:
  // The dialog's panel lies wholly on the window, is drawn (many colours, not the scene behind)
  // and the scene around it is dimmed by the dialog's shade.
  void ExpectPanelShown(const char* dialog, glm::vec3 sceneBefore) {
    engine::GameObject* panel = Below(Named(dialog), "Panel");
    ASSERT_NE(panel, nullptr) << dialog;
    const Box box = BoxOf(panel);
    EXPECT_TRUE(Inside(box, WholeWindow())) << box.x << "," << box.y << " " << box.w << "x" << box.h;
    EXPECT_GT(box.w, W / 2) << "a panel narrower than half the window";
    EXPECT_GT(Colours(box), 12) << "the panel is blank";
    const Box above{0, 0, W, std::max(8, box.y - 4)};
    EXPECT_LT(Brightness(Mean(above)), Brightness(sceneBefore) - 20.0f) << "the scene around is not dimmed";
  }
  glm::vec3 SceneTop() { return Mean({0, 0, W, 60}); }
};

TEST_F(DialogScreenTest, TheWheelTurnsOverTheDimmedSceneAfterItOpens) {
  const glm::vec3 before = SceneTop();
  BrevoWheelComponent::CreateAndPop(nullptr, nullptr);
  RunFor(1.5f, DT);
  ExpectPanelShown("WheelView", before);
  Shot("wheel_mid_spin");
  // Mid-spin the disc's pixels change from one frame to the next; a still wheel would not.
  engine::GameObject* disc = Below(Named("WheelView"), "Disc");
  ASSERT_NE(disc, nullptr);
  const Box box = BoxOf(disc);
  const Box inner{box.x + box.w / 4, box.y + box.h / 4, box.w / 2, box.h / 2};
  std::vector<glm::ivec4> first;
  for (int y = inner.y; y < inner.y + inner.h; y += 6)
    for (int x = inner.x; x < inner.x + inner.w; x += 6) first.push_back(Pixel(x, y));
  Frames(6, DT);
  int changed = 0;
  std::size_t i = 0;
  for (int y = inner.y; y < inner.y + inner.h; y += 6) {
    for (int x = inner.x; x < inner.x + inner.w; x += 6, ++i) {
      const glm::ivec4 d = glm::abs(Pixel(x, y) - first[i]);
      if (d.r + d.g + d.b > 60) ++changed;
    }
  }
  EXPECT_GT(changed, static_cast<int>(first.size()) / 10) << "the disc did not turn";
}

TEST_F(DialogScreenTest, TheDailyBonusShowsItsSevenDaysOnTheWindow) {
  const glm::vec3 before = SceneTop();
  BrevoDailyBonusComponent::CreateAndPop();
  RunFor(1.0f, DT);
  ExpectPanelShown("DailyRewardView", before);
  Shot("daily_bonus");
  for (int day = 1; day <= 7; ++day) {
    engine::GameObject* slot = Below(Named("DailyRewardView"), "Day" + std::to_string(day));
    ASSERT_NE(slot, nullptr) << "Day" << day;
    EXPECT_TRUE(Inside(BoxOf(slot), WholeWindow())) << "Day" << day;
    EXPECT_GT(Colours(BoxOf(slot)), 4) << "Day" << day << " is blank";
  }
}

TEST_F(DialogScreenTest, ThePauseDialogOpensFromTheRunsPauseButtonOverAStillScene) {
  const glm::vec3 before = SceneTop();
  DragToStart();
  Frames(28, DT);
  ASSERT_TRUE(view->ndPause->activeInHierarchy());
  const Box button = BoxOf(view->ndPause.Get());
  EXPECT_TRUE(Inside(button, WholeWindow()));
  EXPECT_GT(Colours(button, 3), 4) << "the pause button is blank";

  TapOn(view->ndPause.Get());
  RunFor(1.0f, DT);
  ASSERT_NE(Named("PauseView"), nullptr);
  ExpectPanelShown("PauseView", before);
  Shot("pause_dialog");
  // The three buttons lie on the panel, one under the other.
  const Box panel = BoxOf(Below(Named("PauseView"), "Panel"));
  int lastY = -1;
  for (const char* name : {PauseComponent::RESUME_BUTTON, PauseComponent::RESTART_BUTTON, PauseComponent::HOME_BUTTON}) {
    const Box b = BoxOf(Below(Named("PauseView"), name));
    EXPECT_TRUE(Inside(b, panel)) << name;
    EXPECT_GT(b.y, lastY) << name;
    EXPECT_GT(Colours(b, 3), 6) << name << " is blank";
    lastY = b.y;
  }
  // Game time stands: the road beside the panel shows the same pixels a second later.
  const Box road{0, panel.y + panel.h + 4, W, std::min(80, H - panel.y - panel.h - 4)};
  ASSERT_GT(road.h, 8);
  const glm::vec3 still = Mean(road, 2);
  RunFor(1.0f, DT);
  EXPECT_LT(glm::length(Mean(road, 2) - still), 0.5f) << "the scene moved under the pause dialog";
}

TEST_F(DialogScreenTest, TheReviveCountDownShowsItsNumberOnThePanel) {
  const glm::vec3 before = SceneTop();
  ReviveComponent::CreateAndPop(nullptr);
  RunFor(1.5f, DT);
  ASSERT_NE(Named("ReviveView"), nullptr);
  ExpectPanelShown("ReviveView", before);
  Shot("revive_count_down");
  engine::GameObject* count = Below(Named("ReviveView"), "Count");
  ASSERT_NE(count, nullptr);
  const Box box = BoxOf(count);
  EXPECT_TRUE(Inside(box, BoxOf(Below(Named("ReviveView"), "Panel"))));
  EXPECT_GT(Colours(box, 3), 4) << "no number in the ring";
  // A second later the ring shows the next number: its pixels change.
  const glm::vec3 shown = Mean(box, 2);
  RunFor(1.0f, DT);
  EXPECT_GT(glm::length(Mean(box, 2) - shown), 1.0f) << "the count-down stands still";
}

}  // namespace
}  // namespace brevo

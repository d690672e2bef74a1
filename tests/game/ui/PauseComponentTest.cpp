/*
 * Checks that the pause dialog stops game time while it is open and gives it back however it
 * closes. Open() hands the dialog two callbacks that only count, so a test can tell resume,
 * restart and neither apart. The button cases also follow the banner, the click sound and the
 * scene loaded afterwards.
 */
#include "game/ui/PauseComponent.hpp"

#include "engine/core/Time.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

class PauseTest : public DialogTest {
 protected:
  void Open() {
    PauseComponent::CreateAndPop([this] { ++resumed; }, [this] { ++restarted; });
    Frames(1);
  }

  int resumed = 0;
  int restarted = 0;
};

TEST_F(PauseTest, WhileOpenNoGameTimePassesYetTheDialogOpensInFullWithTheBannerUp) {
  Open();
  engine::GameObject* view = Named("PauseView");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(dialogs()->IsTopestDialog(view));
  EXPECT_TRUE(engine::Time::PausedBy(PauseComponent::TIME_PAUSE));
  Frames(1);
  const float stood = engine::Time::time();
  Frames(60);
  // Compared exactly, because a paused clock does not move at all, even over 60 frames.
  EXPECT_EQ(engine::Time::time(), stood);
  // The bounce runs on the frame clock.
  EXPECT_EQ(view->transform()->localScale(), glm::vec3(1.0f));
  EXPECT_EQ(TextOf("Title"), "暂停");
  EXPECT_EQ(BannerCalls("showBannerAd"), std::vector<std::string>{"bottom"});
}

// Each button: what the creator hears, where the game goes, and the game's time running again.
struct ButtonCase {
  const char* name;
  const char* button;
  int resumed;
  int restarted;
  // Null also selects the check that time moves on in the same scene.
  const char* scene;  // the scene loaded afterwards, or nullptr
};

inline void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class PauseButtonTest : public PauseTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PauseButtonTest, TheButtonDoesWhatItSaysClosesTheDialogAndLetsTimeRunAgain) {
  const ButtonCase& c = GetParam();
  Open();
  // A scale other than 1 shows that going to another scene resets it, while 0.5 still lets time
  // advance after resume or restart.
  engine::Time::SetTimeScale(0.5f);
  Press(c.button);
  EXPECT_EQ(resumed, c.resumed);
  EXPECT_EQ(restarted, c.restarted);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Played("button"), 1);
  EXPECT_FALSE(engine::Time::PausedBy(PauseComponent::TIME_PAUSE));
  // The banner put up on opening must be taken down at the same place.
  EXPECT_EQ(BannerCalls("removeBannerAd"), std::vector<std::string>{"bottom"});
  if (c.scene != nullptr) {
    EXPECT_TRUE(SceneLoaded(c.scene));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  } else {
    const float before = engine::Time::time();
    Frames(3);
    EXPECT_GT(engine::Time::time(), before);
  }
}

// Home calls neither callback; it only leads to the other scene.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PauseButtonTest,
    ::testing::Values(ButtonCase{"Resume", PauseComponent::RESUME_BUTTON, 1, 0, nullptr},
                      ButtonCase{"Restart", PauseComponent::RESTART_BUTTON, 0, 1, nullptr},
                      ButtonCase{"Home", PauseComponent::HOME_BUTTON, 0, 0, PauseComponent::SELECT_SCENE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, ADialogThatGoesWithItsSceneLeavesTheNextSceneRunning) {
  Open();
  // Closes without a button, so lifting the pause must not depend on a press.
  dialogs()->CloseAll();
  EXPECT_FALSE(engine::Time::PausedBy(PauseComponent::TIME_PAUSE));
  // Both counters only go up, so a sum of 0 means that neither callback ran.
  EXPECT_EQ(resumed + restarted, 0);
}

}  // namespace
}  // namespace brevo::test

// Escape (a phone's back key) on the dialogs as a player meets them over the game scene.
#include "game/play/GameStep.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/NoticeComponent.hpp"
#include "game/ui/SettingComponent.hpp"
#include "tests/game/ScreenFixture.hpp"

#include <SDL.h>

namespace brevo {
namespace {

class DialogEscapeTest : public test::GameScreenTest {
 protected:
  void Escape() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = SDLK_ESCAPE;
      engine::Input::Get().HandleEvent(e);
      Frames(1, DT);
    }
    Frames(2, DT);
  }
  static std::size_t Open() { return DialogManager::Instance()->dialogs().size(); }
};

TEST_F(DialogEscapeTest, EscapeClosesOnlyTheTopDialogThroughItsCloseButtonAndLeavesOneWithoutAWayOut) {
  SettingComponent::CreateAndPop();
  bool confirmed = false;
  bool declined = false;
  // A yes-or-no question hides its close button: only an answer ends it, so Escape leaves it.
  NoticeComponent::CreateAndPopYesNo("question", "yes", "no", [&confirmed] { confirmed = true; },
                                     [&declined] { declined = true; });
  Frames(10, DT);
  ASSERT_EQ(Open(), 2u);

  Escape();
  EXPECT_EQ(Open(), 2u) << "the notice has no close button";
  EXPECT_FALSE(confirmed);
  EXPECT_FALSE(declined);

  // With the notice answered the settings are on top; one Escape closes them and nothing else.
  engine::GameObject* ok = Below(DialogManager::Instance()->dialogs().back(), NoticeComponent::CONFIRM_BUTTON);
  ASSERT_NE(ok, nullptr);
  TapOn(ok);
  Frames(5, DT);
  ASSERT_TRUE(confirmed);
  ASSERT_EQ(Open(), 1u);
  Escape();
  EXPECT_EQ(Open(), 0u);
}

// On the desktop Escape is the pause key of a run: it opens the pause dialog, and again resumes.
TEST_F(DialogEscapeTest, EscapeInARunOpensThePauseAndEscapeAgainResumesIt) {
  DragToStart();
  Frames(8, DT);
  ASSERT_EQ(view->gameStep(), GameStep::Start);

  Escape();
  ASSERT_EQ(Open(), 1u);
  EXPECT_EQ(DialogManager::Instance()->dialogs().back()->name(), "PauseView");
  const float travelled = view->progress().moveDistance();
  RunFor(1.0f, DT);
  EXPECT_EQ(view->progress().moveDistance(), travelled) << "the run goes on under the pause";

  Escape();
  EXPECT_EQ(Open(), 0u);
  RunFor(0.5f, DT);
  EXPECT_GT(view->progress().moveDistance(), travelled);
  EXPECT_EQ(view->gameStep(), GameStep::Start);
}

}  // namespace
}  // namespace brevo

// The game leaving the screen in the middle of a run, as the window's events report it: the run
// stands still however long the player is away, and goes on when the window is back.
#include "engine/input/EventPump.hpp"
#include "engine/platform/DataDir.hpp"
#include "game/play/GameStep.hpp"
#include "tests/game/ScreenFixture.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace brevo {
namespace {

class BackgroundTest : public test::GameScreenTest {
 protected:
  static void Push(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Frames as the desktop loop makes them: the events first, then the frame.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / DT); ++i) {
      engine::EventPump::Pump();
      Frames(1, DT);
    }
  }
  void StartRun() {
    DragToStart();
    ASSERT_EQ(view->gameStep(), GameStep::Start);
  }
  float Travelled() const { return view->progress().moveDistance(); }
  // The reminders the desktop SDK holds for a player who went away.
  static std::size_t Reminders() {
    std::ifstream in(engine::DataDir::File(DesktopSdk::NOTIFICATIONS_FILE));
    if (!in) return 0;
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    return list.is_array() ? list.size() : 0;
  }
};

struct AwayCase {
  const char* name;
  SDL_WindowEventID leave;
  SDL_WindowEventID back;
};

class BackgroundAwayTest : public BackgroundTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(BackgroundAwayTest, TheRunStandsStillWhileTheWindowIsAwayAndGoesOnWhenItIsBack) {
  StartRun();
  Run(0.5f);
  ASSERT_GT(Travelled(), 0.0f);
  ASSERT_EQ(Reminders(), 0u);

  Push(GetParam().leave);
  Run(0.1f);
  const float stood = Travelled();
  const glm::vec3 at = view->player->transform()->position();
  Run(5.0f);
  EXPECT_FLOAT_EQ(Travelled(), stood);
  EXPECT_EQ(view->player->transform()->position(), at);
  EXPECT_EQ(view->gameStep(), GameStep::Start);
  // As on a phone, leaving is the game hiding: the reminders for a player who does not come
  // back are scheduled.
  EXPECT_GT(Reminders(), 0u);

  Push(GetParam().back);
  Run(0.5f);
  EXPECT_GT(Travelled(), stood);
  EXPECT_EQ(Reminders(), 0u) << "the reminders stay after the player came back";
}

INSTANTIATE_TEST_SUITE_P(Away, BackgroundAwayTest,
                         ::testing::Values(AwayCase{"FocusLost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           AwayCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevo

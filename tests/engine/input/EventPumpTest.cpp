// The window's events, read from SDL's own queue, as the app's background state.
#include "engine/input/EventPump.hpp"

#include "engine/core/Time.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using brevo::test::EngineTest;

class EventPumpTest : public EngineTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    EngineTest::SetUp();
    engine::EventPump::Pump();  // whatever an earlier test left
  }
  void TearDown() override {
    EngineTest::TearDown();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  static void Push(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
};

struct WindowCase {
  const char* name;
  std::vector<SDL_WindowEventID> events;
  bool background;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class EventPumpWindowTest : public EventPumpTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EventPumpWindowTest, FocusAndMinimisingDecideWhetherTheAppIsInTheBackground) {
  for (SDL_WindowEventID id : GetParam().events) Push(id);
  EXPECT_TRUE(engine::EventPump::Pump());
  EXPECT_EQ(engine().inBackground(), GetParam().background);
  EXPECT_EQ(engine().PauseHeldBy(engine::Engine::BACKGROUND_PAUSE), GetParam().background);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EventPumpWindowTest,
    ::testing::Values(
        WindowCase{"Untouched", {}, false},
        WindowCase{"FocusLost", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
        WindowCase{"FocusBack", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        WindowCase{"Minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
        WindowCase{"Restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
        // Restored but still without the focus: the player is elsewhere yet.
        WindowCase{"RestoredUnfocused",
                   {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                   true},
        WindowCase{"FocusedButMinimised",
                   {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                   true},
        WindowCase{"BackFromBoth",
                   {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
                    SDL_WINDOWEVENT_FOCUS_GAINED},
                   false}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST_F(EventPumpTest, AQuitRequestIsReportedAfterTheOtherEventsAreHandled) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(engine::EventPump::Pump());
  EXPECT_FALSE(engine().inBackground());
}

TEST_F(EventPumpTest, WaitingInTheBackgroundWakesForTheEventThatBringsTheAppBack) {
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  engine::EventPump::Pump();
  ASSERT_TRUE(engine().inBackground());
  EXPECT_TRUE(engine::EventPump::WaitAndPump(1));  // nothing came
  EXPECT_TRUE(engine().inBackground());
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(engine::EventPump::WaitAndPump(1000));
  EXPECT_FALSE(engine().inBackground());
}

}  // namespace

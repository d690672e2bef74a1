#include "game/frame/TTEventSubscription.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo {
namespace {

// A subscriber that never unsubscribes by hand: it listens to two names through its member.
class Listener : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  TTEventSubscription events;
  void Start() override {
    events.Listen("UpdateSkin", TTListenerSelector(this, &Listener::OnEvent));
    events.Listen("UpdateDiamonds", TTListenerSelector(this, &Listener::OnEvent));
  }
  void OnEvent(const TTEvent& e) { journal->push_back(gameObject()->name() + ":" + e.eventType); }
};

// Publishes "UpdateSkin" from its own destruction notice.
class Announcer : public engine::Component {
 public:
  void OnDestroy() override { TTEventDispatcher::Instance()->DispatchEvent("UpdateSkin"); }
};

class TTEventSubscriptionTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    TTEventDispatcher::Create();  // these tests stand below the game's composition root
  }
  Listener* Make(const char* name) {
    auto* l = engine::GameObject::Create(name)->AddComponent<Listener>();
    l->journal = &journal;
    return l;
  }
  TTEventDispatcher& bus() { return *TTEventDispatcher::Instance(); }
  int Count(const char* name) { return bus().ListenerCount(name); }

  std::vector<std::string> journal;
};

// How the subscriber goes: destroyed at once, at the end of the frame, or with its scene.
enum class Going { Immediately, AtTheEndOfTheFrame, WithItsScene };
struct GoingCase {
  const char* name;
  Going going;
};

void PrintTo(const GoingCase& c, std::ostream* os) { *os << c.name; }

class TTEventSubscriptionGoingTest : public TTEventSubscriptionTest, public ::testing::WithParamInterface<GoingCase> {};

TEST_P(TTEventSubscriptionGoingTest, TheMemberTakesItsRegistrationsOffWithTheComponent) {
  engine().scenes().RegisterScene("First", [](engine::Scene&) {});
  engine().scenes().RegisterScene("Second", [](engine::Scene&) {});
  ASSERT_TRUE(engine().scenes().LoadScene("First"));
  Frames(1);
  Listener* stays = Make("Stays");
  engine::DontDestroyOnLoad(stays->gameObject());
  Listener* goes = Make("Goes");
  Frames(1);
  EXPECT_EQ(Count("UpdateSkin"), 2);
  EXPECT_EQ(Count("UpdateDiamonds"), 2);

  switch (GetParam().going) {
    case Going::Immediately:
      engine::DestroyImmediate(goes->gameObject());
      break;
    case Going::AtTheEndOfTheFrame:
      engine::Destroy(goes->gameObject());
      Frames(1);
      break;
    case Going::WithItsScene:
      engine().scenes().LoadScene("Second");
      Frames(1);
      break;
  }
  EXPECT_EQ(Count("UpdateSkin"), 1);
  EXPECT_EQ(Count("UpdateDiamonds"), 1);
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 1);
  EXPECT_EQ(bus().DispatchEvent("UpdateDiamonds"), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Stays:UpdateSkin", "Stays:UpdateDiamonds"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, TTEventSubscriptionGoingTest,
                         ::testing::Values(GoingCase{"Immediately", Going::Immediately},
                                           GoingCase{"AtTheEndOfTheFrame", Going::AtTheEndOfTheFrame},
                                           GoingCase{"WithItsScene", Going::WithItsScene}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TTEventSubscriptionTest, ResetTakesOffOnlyWhatTheMemberRegistered) {
  Listener* l = Make("L");
  Frames(1);
  // The same pair registered once more by hand: the bus warns and keeps both.
  engine::Log::StartCapture();
  bus().AddEventListener("UpdateSkin", TTListenerSelector(l, &Listener::OnEvent));
  EXPECT_TRUE(engine::Log::Captured("重复监听！type=UpdateSkin"));
  engine::Log::StopCapture();
  EXPECT_EQ(Count("UpdateSkin"), 2);

  l->events.Reset();
  EXPECT_TRUE(l->events.empty());
  EXPECT_EQ(Count("UpdateSkin"), 1);
  EXPECT_EQ(Count("UpdateDiamonds"), 0);
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"L:UpdateSkin"}));

  // Listening again after a reset works, and the empty name is refused as by the bus itself.
  EXPECT_TRUE(l->events.Listen("UpdateDiamonds", TTListenerSelector(l, &Listener::OnEvent)));
  EXPECT_FALSE(l->events.Listen("", TTListenerSelector(l, &Listener::OnEvent)));
  EXPECT_EQ(Count("UpdateDiamonds"), 1);
}

TEST_F(TTEventSubscriptionTest, AMovedSubscriptionStillOwnsItsRegistrations) {
  Listener* l = Make("L");
  Frames(1);
  {
    TTEventSubscription taken = std::move(l->events);
    EXPECT_TRUE(l->events.empty());
    EXPECT_FALSE(taken.empty());
    l->events.Reset();  // the emptied member has nothing left to take off
    EXPECT_EQ(Count("UpdateSkin"), 1);
  }
  EXPECT_EQ(Count("UpdateSkin"), 0);
  EXPECT_EQ(Count("UpdateDiamonds"), 0);
}

TEST_F(TTEventSubscriptionTest, ComponentsBeingTornDownHearNothingMore) {
  // One object goes with both a listener and a component that publishes from its destruction
  // notice; the listener's notice came first, so the publication must pass it by.
  Make("Stays");
  Listener* goes = Make("Goes");
  goes->gameObject()->AddComponent<Announcer>();
  Frames(1);
  engine::Destroy(goes->gameObject());
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Stays:UpdateSkin"}));
  EXPECT_EQ(Count("UpdateSkin"), 1);
}

TEST_F(TTEventSubscriptionTest, OutlivingTheBusIsHarmless) {
  TTEventSubscription events;
  Listener* l = Make("L");
  EXPECT_TRUE(events.Listen("UpdateSkin", TTListenerSelector(l, &Listener::OnEvent)));
  engine::DestroyImmediate(TTEventDispatcher::Instance()->gameObject());
  ASSERT_FALSE(TTEventDispatcher::HasInstance());
  events.Reset();
  EXPECT_FALSE(TTEventDispatcher::HasInstance()) << "taking off from a bus that is gone made a new one";
  // A new bus starts clean, and the member registers on it.
  TTEventDispatcher::Create();
  EXPECT_TRUE(events.Listen("UpdateSkin", TTListenerSelector(l, &Listener::OnEvent)));
  EXPECT_EQ(Count("UpdateSkin"), 1);
}

}  // namespace
}  // namespace brevo

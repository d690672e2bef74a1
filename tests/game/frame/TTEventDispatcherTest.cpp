/*
 * Pins down the event bus: the order of calls, the returned counts, and what happens when
 * listeners are added, removed, cleared or destroyed while a dispatch is running. Probe components
 * append to one journal owned by the fixture, so comparing the journal after a dispatch shows who
 * ran and in which order. The onCall hook of a probe runs inside its handler, which is how tests
 * change the bus in the middle of a walk. The parameterised suites replay one scenario, with A, B
 * and C registered in that order and so called C, B, A, for several kinds of removal and death.
 */
#include "game/frame/TTEventDispatcher.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brevo {
namespace {

// A subscriber whose handlers write "<name>:<event>" into a shared journal; `onCall` lets a test
// change the bus from inside a dispatch.
class Probe : public engine::Component {
 public:
  // Borrowed from the fixture and set by Make. Record writes through it without a null check, so a
  // probe needs it before its first event.
  std::vector<std::string>* journal = nullptr;
  // Runs after the entry is written, so the probe's own call is in the journal whatever the hook
  // does to the bus. An empty function is skipped.
  std::function<void()> onCall;
  void OnEvent(const TTEvent& e) { Record("", e); }
  // A second method on the same target, journalled as "A:other/UpdateSkin", so that two selectors
  // can differ by method alone.
  void OnOther(const TTEvent& e) { Record("other/", e); }

 private:
  void Record(const std::string& kind, const TTEvent& e) {
    journal->push_back(gameObject()->name() + ":" + kind + e.eventType);
    if (onCall) onCall();
  }
};

class TTEventDispatcherTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    TTEventDispatcher::Create();  // these tests stand below the game's composition root
  }
  // The returned pointer is borrowed: the probe lives on its game object and goes when that object
  // is destroyed.
  Probe* Make(const char* name) {
    Probe* p = engine::GameObject::Create(name)->AddComponent<Probe>();
    p->journal = &journal;
    return p;
  }
  // Builds a new selector on each call. Removing or querying with it still finds the earlier
  // registration, because selectors for the same target and method compare equal.
  static TTListenerSelector Sel(Probe* p) { return TTListenerSelector(p, &Probe::OnEvent); }
  TTEventDispatcher& bus() { return *TTEventDispatcher::Instance(); }

  std::vector<std::string> journal;
};

TEST_F(TTEventDispatcherTest, LastRegisteredIsCalledFirstAndTheCountIsReturned) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  EXPECT_TRUE(bus().AddEventListener("UpdateSkin", Sel(a)));
  EXPECT_TRUE(bus().AddEventListener("UpdateSkin", Sel(b)));
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"B:UpdateSkin", "A:UpdateSkin"}));
}

TEST_F(TTEventDispatcherTest, PayloadReachesTheListener) {
  Probe* a = Make("A");
  // Starts at -1 so that a missing payload, or one of another type, cannot pass for the 42 that is
  // sent.
  int seen = -1;
  bus().AddEventListener("UpdateDiamonds", TTListenerSelector([&](const TTEvent& e) {
                           if (auto* d = e.As<TTSimpleEventData>()) seen = d->intVal;
                         }));
  bus().AddEventListener("UpdateDiamonds", Sel(a));
  EXPECT_EQ(bus().DispatchEvent("UpdateDiamonds", std::make_shared<TTSimpleEventData>(42)), 2);
  EXPECT_EQ(seen, 42);
}

// Covers three ways to have no listeners: the name was never registered, it was cleared as a
// whole, or its one listener was removed. Each dispatch returns 0.
TEST_F(TTEventDispatcherTest, NamesWithoutListenersDispatchToNobody) {
  Probe* a = Make("A");
  EXPECT_EQ(bus().DispatchEvent("NeverRegistered"), 0);

  bus().AddEventListener("OpenKeyBox", Sel(a));
  // False does not mean that nothing was removed: the next dispatch finds nobody. With a name the
  // answer is false; the empty name, which clears the whole bus, answers true.
  EXPECT_FALSE(bus().RemoveAllEventListeners("OpenKeyBox"));
  EXPECT_EQ(bus().DispatchEvent("OpenKeyBox"), 0);

  bus().AddEventListener("UpdateItem", Sel(a));
  EXPECT_TRUE(bus().RemoveEventListener("UpdateItem", Sel(a)));
  EXPECT_EQ(bus().DispatchEvent("UpdateItem"), 0);
  EXPECT_TRUE(journal.empty());
}

// Listeners cannot be registered under the empty name, which RemoveAllEventListeners takes to mean
// every name.
TEST_F(TTEventDispatcherTest, EmptyNameIsRefused) {
  Probe* a = Make("A");
  EXPECT_FALSE(bus().AddEventListener("", Sel(a)));
  EXPECT_FALSE(bus().HasEventListener("", Sel(a)));
  EXPECT_EQ(bus().DispatchEvent(""), 0);
}

TEST_F(TTEventDispatcherTest, DuplicateRegistrationWarnsOnceAndCountsTwice) {
  Probe* a = Make("A");
  engine::Log::StartCapture();
  bus().AddEventListener("UpdateSkin", Sel(a));
  // Read between the two registrations to show that the first one is silent.
  const bool afterFirst = engine::Log::Captured("重复监听");
  bus().AddEventListener("UpdateSkin", Sel(a));
  const std::string log = engine::Log::StopCapture();
  EXPECT_FALSE(afterFirst);
  const std::string warning = "warning: 重复监听！type=UpdateSkin";
  ASSERT_NE(log.find(warning), std::string::npos) << log;
  // Searches again from one character past the first hit; npos means the warning occurs once.
  EXPECT_EQ(log.find(warning, log.find(warning) + 1), std::string::npos) << "warned more than once";

  // The duplicate is kept despite the warning, so A is called twice by one dispatch.
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 2);
  EXPECT_EQ(journal.size(), 2u);

  // A fresh selector for the same pair removes one registration per call.
  EXPECT_TRUE(bus().RemoveEventListener("UpdateSkin", Sel(a)));
  EXPECT_TRUE(bus().HasEventListener("UpdateSkin", Sel(a)));
  journal.clear();
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 1);
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_TRUE(bus().RemoveEventListener("UpdateSkin", Sel(a)));
  // Two registrations took two removals, so a third finds nothing and returns false.
  EXPECT_FALSE(bus().RemoveEventListener("UpdateSkin", Sel(a)));
}

TEST_F(TTEventDispatcherTest, SelectorsDifferByTargetAndByMethod) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  bus().AddEventListener("GameHide", Sel(a));
  EXPECT_FALSE(bus().HasEventListener("GameHide", Sel(b)));
  EXPECT_FALSE(bus().HasEventListener("GameHide", TTListenerSelector(a, &Probe::OnOther)));
  EXPECT_FALSE(bus().RemoveEventListener("GameHide", TTListenerSelector(a, &Probe::OnOther)));

  // A selector made from a lambda has no target and method to compare. A copy equals its source,
  // but a selector built separately differs even when the lambda's body is the same, so whoever
  // wants to unsubscribe must keep the selector or a copy of it.
  const TTListenerSelector free([](const TTEvent&) {});
  const TTListenerSelector copy = free;
  EXPECT_EQ(free, copy);
  EXPECT_FALSE(free == TTListenerSelector([](const TTEvent&) {}));
  bus().AddEventListener("GameHide", free);
  EXPECT_TRUE(bus().RemoveEventListener("GameHide", copy));
}

TEST_F(TTEventDispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextOne) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  a->onCall = [&] {
    // The hook also runs in the second dispatch, where without this check it would register B
    // again.
    if (!bus().HasEventListener("UpdateSkin", Sel(b))) bus().AddEventListener("UpdateSkin", Sel(b));
  };
  bus().AddEventListener("UpdateSkin", Sel(a));
  // B is registered by the time this returns, yet neither the count nor the journal includes it: a
  // dispatch covers the listeners present at its start.
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A:UpdateSkin"}));
  journal.clear();
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"B:UpdateSkin", "A:UpdateSkin"}));
}

TEST_F(TTEventDispatcherTest, ListenerRemovingItselfDoesNotDisturbTheWalk) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  Probe* c = Make("C");
  for (Probe* p : {a, b, c}) bus().AddEventListener("GameShow", Sel(p));
  // C removes itself while it is the one being called, and B and A must then be neither skipped
  // nor repeated. The dispatch returns the 3 it began with, while ListenerCount gives the 2 that
  // are left.
  c->onCall = [&] { bus().RemoveEventListener("GameShow", Sel(c)); };
  EXPECT_EQ(bus().DispatchEvent("GameShow"), 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"C:GameShow", "B:GameShow", "A:GameShow"}));
  EXPECT_EQ(bus().ListenerCount("GameShow"), 2);
}

TEST_F(TTEventDispatcherTest, RemovingTheRestSkipsThemButStillReturnsTheStartCount) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  Probe* c = Make("C");
  for (Probe* p : {a, b, c}) bus().AddEventListener("GameShow", Sel(p));
  c->onCall = [&] {
    bus().RemoveEventListener("GameShow", Sel(a));
    bus().RemoveEventListener("GameShow", Sel(b));
  };
  // The result is not the number of handlers that ran: 3 were registered at the start, but C
  // removed the other two before their turn.
  EXPECT_EQ(bus().DispatchEvent("GameShow"), 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"C:GameShow"}));
}

// Listeners A, B and C on "GameShow"; C, called first, changes the bus once. Whatever it removes is
// not called later in that dispatch, nobody runs twice, and the dispatch still answers the three
// registrations it began with.
struct RemovalCase {
  // Also used as the test's name suffix, so it must be unique in the suite and made of characters
  // GoogleTest accepts there, such as letters and digits.
  const char* name;
  // Gets the probes in registration order, which is the reverse of the order in which they are
  // called.
  std::function<void(TTEventDispatcher&, Probe* a, Probe* b, Probe* c)> change;
  std::vector<std::string> during;  // the dispatch in which C changes the bus
  // Its size is also the expected return value and listener count, since nothing changes the bus
  // in that dispatch and each probe is registered at most once.
  std::vector<std::string> next;    // the one after it
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// failures instead of the bytes of the struct.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from a test class, so
// the helpers and the bus setup are reused.
class TTEventRemovalTest : public TTEventDispatcherTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TTEventRemovalTest, RemovedListenersAreSkippedAndNobodyRunsTwice) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  Probe* c = Make("C");
  for (Probe* p : {a, b, c}) bus().AddEventListener("GameShow", Sel(p));
  // Limits the change to the first dispatch, because C may be called again in the second, which
  // has to show the result of one change only.
  bool changed = false;
  c->onCall = [&] {
    if (changed) return;
    changed = true;
    GetParam().change(bus(), a, b, c);
  };
  EXPECT_EQ(bus().DispatchEvent("GameShow"), 3);
  EXPECT_EQ(journal, GetParam().during);
  journal.clear();
  EXPECT_EQ(bus().DispatchEvent("GameShow"), static_cast<int>(GetParam().next.size()));
  EXPECT_EQ(journal, GetParam().next);
  EXPECT_EQ(bus().ListenerCount("GameShow"), static_cast<int>(GetParam().next.size()));
}

// Does the same as the fixture's Sel, which is protected and so out of reach for the case lambdas
// below.
TTListenerSelector SelOf(Probe* p) { return TTListenerSelector(p, &Probe::OnEvent); }

// Each case gives its name, the change, the journal of the dispatch in which the change happens,
// and the journal of the next one. An empty last list makes the test expect a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, TTEventRemovalTest,
    ::testing::Values(
        RemovalCase{"AnEarlierOne",
                    [](TTEventDispatcher& bus, Probe* a, Probe*, Probe*) { bus.RemoveEventListener("GameShow", SelOf(a)); },
                    {"C:GameShow", "B:GameShow"},
                    {"C:GameShow", "B:GameShow"}},
        RemovalCase{"TheNextOne",
                    [](TTEventDispatcher& bus, Probe*, Probe* b, Probe*) { bus.RemoveEventListener("GameShow", SelOf(b)); },
                    {"C:GameShow", "A:GameShow"},
                    {"C:GameShow", "A:GameShow"}},
        RemovalCase{"ItselfAndAnEarlierOne",
                    [](TTEventDispatcher& bus, Probe* a, Probe*, Probe* c) {
                      // Takes away both ends of the walk, C while it is running and A while it is
                      // still waiting. B, between them, must run in both dispatches.
                      bus.RemoveEventListener("GameShow", SelOf(c));
                      bus.RemoveEventListener("GameShow", SelOf(a));
                    },
                    {"C:GameShow", "B:GameShow"},
                    {"B:GameShow"}},
        RemovalCase{"AnEarlierOneThatComesBackAtTheEnd",
                    [](TTEventDispatcher& bus, Probe* a, Probe*, Probe*) {
                      // Registering A again does not bring back its place in the current walk, so
                      // only C and B run. As the newest registration it comes first next time: A,
                      // C, B.
                      bus.RemoveEventListener("GameShow", SelOf(a));
                      bus.AddEventListener("GameShow", SelOf(a));
                    },
                    {"C:GameShow", "B:GameShow"},
                    {"A:GameShow", "C:GameShow", "B:GameShow"}},
        RemovalCase{"EveryOneOfTheName",
                    [](TTEventDispatcher& bus, Probe*, Probe*, Probe*) { bus.RemoveAllEventListeners("GameShow"); },
                    {"C:GameShow"},
                    {}},
        RemovalCase{"EveryRegistrationOfOneTarget",
                    [](TTEventDispatcher& bus, Probe* a, Probe*, Probe*) { bus.RemoveAllEventListenersWithTarget(a); },
                    {"C:GameShow", "B:GameShow"},
                    {"C:GameShow", "B:GameShow"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TTEventDispatcherTest, ANestedDispatchLeavesTheOuterWalkIntact) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  Probe* c = Make("C");
  for (Probe* p : {a, b, c}) bus().AddEventListener("GameShow", Sel(p));
  bool nested = false;
  int inner = -1;
  c->onCall = [&] {
    // The inner dispatch calls C again; without this guard C would dispatch without end.
    if (nested) return;
    nested = true;
    // Removed before the inner dispatch begins, so that one starts with C and B and returns 2,
    // while the outer one still returns its original 3.
    bus().RemoveEventListener("GameShow", Sel(a));
    inner = bus().DispatchEvent("GameShow");
  };
  EXPECT_EQ(bus().DispatchEvent("GameShow"), 3);
  EXPECT_EQ(inner, 2);
  // C, then the inner dispatch (C, B), then the rest of the outer one: B once more, never A.
  EXPECT_EQ(journal, (std::vector<std::string>{"C:GameShow", "C:GameShow", "B:GameShow", "B:GameShow"}));
  EXPECT_EQ(bus().ListenerCount("GameShow"), 2);
}

// How a subscriber dies without unsubscribing: freed at once, freed at the end of the frame in
// which it was destroyed, or freed by a listener that runs before it in the same dispatch.
enum class Death { Immediately, AtTheEndOfTheFrame, DuringTheDispatch };
struct DeathCase {
  const char* name;
  Death death;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class TTEventDeadListenerTest : public TTEventDispatcherTest, public ::testing::WithParamInterface<DeathCase> {};

// Each probe registers under two names, so that the clean-up is checked both for the name being
// dispatched and for one that has not been dispatched since the death.
TEST_P(TTEventDeadListenerTest, ADestroyedListenerIsNeverCalledAndIsDropped) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  Probe* c = Make("C");
  for (Probe* p : {a, b, c}) {
    bus().AddEventListener("UpdateSkin", Sel(p));
    bus().AddEventListener("UpdateDiamonds", Sel(p));
  }
  // Fetched while B is alive, since b must not be used once its object is destroyed.
  engine::GameObject* doomed = b->gameObject();
  int expectedCount = 2;
  switch (GetParam().death) {
    case Death::Immediately:
      engine::DestroyImmediate(doomed);
      break;
    case Death::AtTheEndOfTheFrame:
      // Destroy only marks the object; the frame that follows reaches the point where it is freed.
      engine::Destroy(doomed);
      Frames(1);
      break;
    case Death::DuringTheDispatch:
      // C is called first, so B is freed while the walk still has it ahead.
      c->onCall = [doomed] { engine::DestroyImmediate(doomed); };
      expectedCount = 3;  // B was still registered when the dispatch began
      break;
  }
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), expectedCount);
  EXPECT_EQ(journal, (std::vector<std::string>{"C:UpdateSkin", "A:UpdateSkin"}));
  // The hook may still hold the freed object, and C is called again below, so leaving it set would
  // destroy that object twice.
  c->onCall = nullptr;
  EXPECT_EQ(bus().ListenerCount("UpdateSkin"), 2);

  // The same holds for every other name it had, dispatched or not.
  journal.clear();
  // Asked before this name is dispatched, which shows that a dead listener is left out of the
  // count without a walk having passed it.
  EXPECT_EQ(bus().ListenerCount("UpdateDiamonds"), 2);
  EXPECT_EQ(bus().DispatchEvent("UpdateDiamonds"), 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"C:UpdateDiamonds", "A:UpdateDiamonds"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, TTEventDeadListenerTest,
                         ::testing::Values(DeathCase{"Immediately", Death::Immediately},
                                           DeathCase{"AtTheEndOfTheFrame", Death::AtTheEndOfTheFrame},
                                           DeathCase{"DuringTheDispatch", Death::DuringTheDispatch}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TTEventDispatcherTest, ClearingEverythingDuringADispatchSilencesTheRestOfTheWalk) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  bus().AddEventListener("GameHide", Sel(a));
  bus().AddEventListener("GameHide", Sel(b));
  b->onCall = [&] { bus().RemoveAllEventListeners(""); };
  // A was counted at the start but cleared before its turn, hence 2 returned and one journal
  // entry.
  EXPECT_EQ(bus().DispatchEvent("GameHide"), 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"B:GameHide"}));
  EXPECT_EQ(bus().DispatchEvent("GameHide"), 0);

  // What registers after the clear, in the same dispatch, is kept for the next one.
  journal.clear();
  // The clear emptied the bus, so B is the only listener when the next dispatch starts.
  bus().AddEventListener("GameHide", Sel(b));
  bool cleared = false;
  b->onCall = [&] {
    if (cleared) return;
    cleared = true;
    bus().RemoveAllEventListeners("");
    bus().AddEventListener("GameHide", Sel(a));
  };
  // Both dispatches return 1, but for different listeners: the first began with B alone, and the
  // second finds only A, which was added after the clear.
  EXPECT_EQ(bus().DispatchEvent("GameHide"), 1);
  EXPECT_EQ(bus().DispatchEvent("GameHide"), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"B:GameHide", "A:GameHide"}));
}

TEST_F(TTEventDispatcherTest, RemoveAllByNameOrEverything) {
  Probe* a = Make("A");
  bus().AddEventListener("UpdateSkin", Sel(a));
  bus().AddEventListener("UpdateDiamonds", Sel(a));
  EXPECT_FALSE(bus().RemoveAllEventListeners("UpdateSkin"));
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 0);
  EXPECT_EQ(bus().DispatchEvent("UpdateDiamonds"), 1);
  // An unknown name gives the same false as a known one, so the result cannot tell whether
  // listeners were removed.
  EXPECT_FALSE(bus().RemoveAllEventListeners("NoSuchName"));

  // Registered again so that the full clear has two names to empty.
  bus().AddEventListener("UpdateSkin", Sel(a));
  EXPECT_TRUE(bus().RemoveAllEventListeners(""));
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 0);
  EXPECT_EQ(bus().DispatchEvent("UpdateDiamonds"), 0);
}

TEST_F(TTEventDispatcherTest, RemoveAllWithTargetTakesEveryRegistrationOfThatObjectAndLogs) {
  Probe* a = Make("A");
  Probe* b = Make("B");
  bus().AddEventListener("UpdateSkin", Sel(a));
  bus().AddEventListener("UpdateSkin", Sel(b));
  // Uses A's other method under the same name, because removal by target has to match the object
  // whatever the method.
  bus().AddEventListener("UpdateSkin", TTListenerSelector(a, &Probe::OnOther));
  bus().AddEventListener("UpdateDiamonds", Sel(a));
  engine::Log::StartCapture();
  bus().RemoveAllEventListenersWithTarget(a);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("removeAllEventListenersWithTarget by " + a->ToString()), std::string::npos) << log;
  // Of the three registrations for this name, the two that belong to A are gone and B's remains.
  EXPECT_EQ(bus().DispatchEvent("UpdateSkin"), 1);
  EXPECT_EQ(bus().DispatchEvent("UpdateDiamonds"), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"B:UpdateSkin"}));
}

}  // namespace
}  // namespace brevo

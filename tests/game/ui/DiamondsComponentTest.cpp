/*
 * Checks that a diamonds label starts on the player's balance and then counts, frame by frame, to
 * each balance announced by the UpdateDiamonds event. MakeCounter builds the counter under the
 * dialog canvas, a test then dispatches an event or credits diamonds, and ShownFor steps the
 * frames while it collects the texts the label passes through. The balance and the listeners live
 * in singletons, so two of the tests measure against a value read from them beforehand.
 */
#include "game/ui/DiamondsComponent.hpp"

#include "game/data/Constant.hpp"
#include "game/data/DiamondsUpdate.hpp"
#include "game/ui/NumberAnimation.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace brevo::test {
namespace {

class DiamondsTest : public DialogTest {
 protected:
  // A counter as a template holds one: the component with its label on a child.
  void MakeCounter() {
    holder = engine::GameObject::Create("Diamonds", canvas->transform());
    engine::GameObject* labelObject = engine::GameObject::Create("Label", holder->transform());
    label = labelObject->AddComponent<engine::Text>();
    counter = holder->AddComponent<DiamondsComponent>();
    counter->lblDiamond = label;
    Frames(1);
  }
  // The label's texts, frame by frame, for that long.
  std::set<std::string> ShownFor(float seconds) {
    // A set drops repeats, so its size is the number of different values shown, not the number of
    // frames.
    std::set<std::string> shown;
    for (float t = 0.0f; t < seconds; t += DT) {
      Frames(1, DT);
      shown.insert(label->text);
    }
    return shown;
  }

  engine::GameObject* holder = nullptr;
  engine::Text* label = nullptr;
  DiamondsComponent* counter = nullptr;
};

TEST_F(DiamondsTest, TheCounterStartsOnTheBalanceAndCountsToEachNewOne) {
  PlayerMan::Instance()->AddDiamonds(1234, "test", "", 0, false);
  MakeCounter();
  EXPECT_EQ(label->text, "1234");
  ASSERT_NE(label->gameObject()->GetComponent<NumberAnimation>(), nullptr);

  // Told the balance went from 1000 to 1500: it counts up from 1000, not from what it showed.
  TTEventDispatcher::Instance()->DispatchEvent(Constant::UpdateDiamonds, std::make_shared<DiamondsUpdate>(1500, 500));
  // The start is the new balance less the change, 1500 - 500 = 1000, so after one frame the label
  // is below the 1234 it showed or anywhere short of 1500.
  Frames(1, DT);
  const int first = std::stoi(label->text);
  EXPECT_GE(first, 1000);
  EXPECT_LT(first, 1500);
  std::set<std::string> shown = ShownFor(0.5f);
  EXPECT_GT(shown.size(), 5u) << "it counts, it does not jump";
  EXPECT_EQ(shown.count("1500"), 0u) << "0.8 s to get there";
  // With the first frame and the 0.5 s above this makes a little over 0.9 s, past the 0.8 s the
  // count takes.
  ShownFor(0.4f);
  EXPECT_EQ(label->text, "1500");

  // A spend counts down.
  TTEventDispatcher::Instance()->DispatchEvent(Constant::UpdateDiamonds, std::make_shared<DiamondsUpdate>(300, -1200));
  ShownFor(0.9f);
  EXPECT_EQ(label->text, "300");
}

TEST_F(DiamondsTest, ADestroyedCounterStopsListening) {
  // Read first because the dispatcher is shared: only the difference belongs to this counter.
  const int before = TTEventDispatcher::Instance()->ListenerCount(Constant::UpdateDiamonds);
  MakeCounter();
  EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount(Constant::UpdateDiamonds), before + 1);
  // No frame runs between this and the next check, so the listener has to go within the
  // destruction itself.
  engine::DestroyImmediate(holder);
  EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount(Constant::UpdateDiamonds), before);
  TTEventDispatcher::Instance()->DispatchEvent(Constant::UpdateDiamonds, std::make_shared<DiamondsUpdate>(10, 5));
  Frames(3, DT);  // nothing left to reach
}

TEST_F(DiamondsTest, TheCounterFollowsRealCredits) {
  MakeCounter();
  const int start = PlayerMan::Instance()->GetDiamonds();
  // The last argument is true here, and the label follows although the test dispatches no event
  // itself.
  PlayerMan::Instance()->AddDiamonds(40, "test", "", 0, true);
  ShownFor(0.9f);
  EXPECT_EQ(label->text, std::to_string(start + 40));
}

}  // namespace
}  // namespace brevo::test

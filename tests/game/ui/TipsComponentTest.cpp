/*
 * Pops each kind of tip over an open dialog and follows it until it disappears. The three kinds
 * differ only in the function that creates them and in the name of the object to look for, so one
 * test body serves all. The dialog underneath is there to show that a tip is drawn above the stack
 * without joining it or closing anything in it.
 */
#include "game/ui/TipsComponent.hpp"

#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace brevo::test {
namespace {

struct TipCase {
  const char* name;
  std::function<void(const std::string&)> pop;
  // Plain and Bounce create an object of the same name, so this cannot tell them apart; the case's
  // name does.
  const char* object;
};

inline void PrintTo(const TipCase& c, std::ostream* os) { *os << c.name; }

class TipsTest : public DialogTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipsTest, ATipFloatsInTheMiddleAboveTheDialogsAndGoesAwayByItself) {
  const TipCase& c = GetParam();
  dialogs()->Popup(MakeDialog("Other"), DialogManager::Params{});
  c.pop("Saved!");
  engine::GameObject* tip = Named(c.object);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->transform()->parent(), canvas->transform());
  EXPECT_EQ(CanvasChildren().back(), c.object) << "drawn above everything";
  EXPECT_FALSE(dialogs()->IsTopestDialog(tip)) << "not a dialog";
  // A copy of the starting position, kept to compare with after the tip has moved.
  const glm::vec3 at = tip->transform()->position();
  EXPECT_NEAR(at.x, 360.0f, 0.5f);
  EXPECT_NEAR(at.y, 640.0f, 0.5f);
  EXPECT_EQ(TextOf("Label"), "Saved!");

  RunFor(1.2f);
  ASSERT_NE(Named(c.object), nullptr);
  EXPECT_GT(tip->transform()->position().y, at.y) << "it rises";
  // The tip was still there at 1.2 seconds and must be gone by 1.7, which brackets its lifetime
  // without fixing an exact moment.
  RunFor(0.5f);
  EXPECT_EQ(Named(c.object), nullptr);
  EXPECT_TRUE(dialogs()->HasDialog()) << "the dialog under it stays";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TipsTest,
    ::testing::Values(TipCase{"Plain", TipsComponent::CreateAndPop, "TipsView"},
                      TipCase{"Bounce", TipsComponent::CreateAndPopBounce, "TipsView"},
                      TipCase{"NoPlace", TipsComponent::CreateAndPopCorvane, "TipsViewNoPlace"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevo::test

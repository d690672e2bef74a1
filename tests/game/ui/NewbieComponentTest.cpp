/*
 * Walks the newbie guide through its three pages with the next button, checking the picture, text
 * and indicators of each, and then that the third press closes it. Guide() looks the view up
 * afresh on each call, because the dialog goes away during the test.
 */
#include "game/ui/NewbieComponent.hpp"

#include "engine/ui/Image.hpp"
#include "game/util/Utils.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

class NewbieTest : public DialogTest {
 protected:
  // Null once the view is gone, so Lit() may be called only while the guide is open.
  NewbieComponent* Guide() const {
    engine::GameObject* view = Named("NewbieView");
    return view ? view->GetComponent<NewbieComponent>() : nullptr;
  }
  // Which indicators are lit, in order.
  std::vector<bool> Lit() const {
    std::vector<bool> out;
    for (const auto& ind : Guide()->indicators) out.push_back(ind.IsAlive() && ind->activeSelf());
    return out;
  }
};

TEST_F(NewbieTest, TheGuideShowsPagesOneTwoThreeAndClosesOnTheThirdNext) {
  NewbieComponent::CreateAndPop();
  ASSERT_NE(Guide(), nullptr);
  // Shown without the bounce.
  EXPECT_EQ(Named("NewbieView")->transform()->localScale(), glm::vec3(1.0f));
  ASSERT_EQ(Guide()->indicators.size(), 3u);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    ASSERT_NE(Guide(), nullptr);
    const std::string n = std::to_string(page);
    EXPECT_EQ(Guide()->index, page);
    EXPECT_EQ(Guide()->image->sprite, Utils::GetSpriteFrame("UI", "guide_" + n));
    // Two missing sprites would compare equal above, so the picture must also exist.
    EXPECT_NE(Guide()->image->sprite, nullptr);
    EXPECT_EQ(TextOf("Text"), engine::Localization::Get().Translate("newbie_" + n));
    std::vector<bool> lit(3, false);
    // Pages count from 1 and indicators from 0: page 2 expects {false, true, false}.
    lit[page - 1] = true;
    EXPECT_EQ(Lit(), lit);
    Press(NewbieComponent::NEXT_BUTTON);
  }
  EXPECT_EQ(Guide(), nullptr);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Played("button"), 3);
}

}  // namespace
}  // namespace brevo::test

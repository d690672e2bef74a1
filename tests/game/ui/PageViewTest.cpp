/*
 * Checks how the page view lays pages side by side, picks a page when a drag ends and glides to
 * it. Build() makes a scroll view with the given number of pages and records each reported page
 * change. Drags are played by setting the scroll position directly between OnBeginDrag() and
 * OnEndDrag(), so the distance is exact. Positions are normalized: 0 is the first page and 1 the
 * last.
 */
#include "game/ui/PageView.hpp"

#include "engine/ui/ScrollView.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

// A 400-unit view over a content of `pages` children, as a template builds it.
class PageViewTest : public DialogTest {
 protected:
  void Build(int pages, float sensitivity) {
    engine::GameObject* viewGo = engine::GameObject::Create("Pages", canvas->transform());
    engine::RectTransform::Of(viewGo)->SetSizeDelta({400.0f, 300.0f});
    viewGo->AddComponent<engine::Image>();
    engine::GameObject* contentGo = engine::GameObject::Create("Content", viewGo->transform());
    engine::RectTransform* content = engine::RectTransform::Of(contentGo);
    // Anchored and pivoted at its left edge, the content grows to the right when it is widened.
    content->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    content->SetPivot({0.0f, 0.5f});
    // Only one page wide here; the page view itself stretches it, to 5 * 400 = 2000 for five
    // pages.
    content->SetSizeDelta({400.0f, 300.0f});
    for (int i = 0; i < pages; ++i) engine::GameObject::Create("Page" + std::to_string(i), contentGo->transform());
    scroll = viewGo->AddComponent<engine::ScrollView>();
    scroll->content = content;
    scroll->movementType = engine::MovementType::Clamped;
    pageView = viewGo->AddComponent<PageView>();
    pageView->sensitivity = sensitivity;
    pageView->OnPageChanged = [this](int i) { changes.push_back(i); };
    // The tests read the page positions right after Build(), so the view gets a frame to work them
    // out.
    Frames(1);
  }

  engine::ScrollView* scroll = nullptr;
  PageView* pageView = nullptr;
  std::vector<int> changes;
};

TEST_F(PageViewTest, TheContentHoldsThePagesSideBySideAndEachHasItsPosition) {
  Build(5, 1.0f);
  EXPECT_EQ(engine::RectTransform::Of(scroll->content->gameObject())->rect().size(), glm::vec2(2000.0f, 300.0f));
  // Page i sits at i / (pages - 1), so five pages are 0.25 apart.
  EXPECT_EQ(pageView->posList, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(pageView->GetMaxPageCount(), 5);
  // No page is current yet, so even going to page 0 counts as a first change.
  EXPECT_EQ(pageView->currentPageIndex, -1);
}

// With one page, i / (pages - 1) would divide by zero, so this position is a case of its own.
TEST_F(PageViewTest, ASinglePageSitsAtZero) {
  Build(1, 1.0f);
  EXPECT_EQ(pageView->posList, std::vector<float>{0.0f});
}

// Where a drag started and stopped (normalized), and the page it settles on.
struct DragCase {
  const char* name;
  float sensitivity;
  float start;
  float end;
  int page;
};

inline void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class PageViewDragTest : public PageViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PageViewDragTest, ADragEndsOnTheNearestPageAfterTheFlingAndSettlesThereInAQuarterSecond) {
  const DragCase& c = GetParam();
  Build(5, c.sensitivity);
  // Makes page 0 current and forgets that change, so only what the drag causes is recorded.
  pageView->pageTo(0);
  changes.clear();
  scroll->SetHorizontalNormalizedPosition(c.start);
  pageView->OnBeginDrag();
  EXPECT_TRUE(pageView->isDrag);
  scroll->SetHorizontalNormalizedPosition(c.end);
  Frames(3);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), c.end) << "nothing moves it while dragged";
  pageView->OnEndDrag();
  EXPECT_EQ(pageView->currentPageIndex, c.page);
  // Settling back on the current page is not reported.
  EXPECT_EQ(changes, c.page == 0 ? std::vector<int>{} : std::vector<int>{c.page});
  // Still moving after 0.2 s and at rest after 0.3 s, which brackets the quarter second.
  RunFor(0.2f);
  EXPECT_FALSE(pageView->stopMove);
  RunFor(0.1f);
  EXPECT_TRUE(pageView->stopMove);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), pageView->posList[static_cast<std::size_t>(c.page)]);
}

// The cases fit a target of end + (end - start) * sensitivity. A drag from 0 to 0.1 at 3 aims at
// 0.4, nearest to 0.5, page 2; from 0.75 to 0.6 at 2 it aims at 0.3, page 1. The tie at 0.625 lies
// halfway between pages 2 and 3, and 2.1 lies past the end, so the last page is taken.
INSTANTIATE_TEST_SUITE_P(
    Drags, PageViewDragTest,
    ::testing::Values(DragCase{"ShortDragStays", 0.0f, 0.0f, 0.1f, 0}, DragCase{"PastHalfwayMoves", 0.0f, 0.0f, 0.15f, 1},
                      DragCase{"FlingReachesFurther", 3.0f, 0.0f, 0.1f, 2},
                      DragCase{"TieKeepsTheLowerPage", 0.0f, 0.5f, 0.625f, 2},
                      DragCase{"FlingPastTheEndStopsAtTheLast", 3.0f, 0.5f, 0.9f, 4},
                      DragCase{"BackwardsFling", 2.0f, 0.75f, 0.6f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageViewTest, PageToJumpsAtOnceAndTellsOnlyChanges) {
  Build(3, 1.0f);
  pageView->pageTo(2);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
  pageView->pageTo(2);
  // With three pages, 3 and -1 are out of range and change nothing; the repeated 2 is not told
  // either.
  pageView->pageTo(3);
  pageView->pageTo(-1);
  pageView->pageTo(0);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  EXPECT_EQ(pageView->currentPageIndex, 0);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

}  // namespace
}  // namespace brevo::test

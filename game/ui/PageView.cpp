/*
 * Snaps a scrolled view to whole pages. Start widens the content and stores the normalized scroll
 * position of each page in posList; the scroll view's drag events then choose a target page, and
 * Update eases toward it, while pageTo jumps there directly. isDrag and stopMove gate the easing,
 * so Update leaves the position alone during a drag and after arrival. Both ways of changing page
 * report through SetPageIndex.
 */
#include "game/ui/PageView.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"

#include <algorithm>
#include <cmath>

namespace brevo {

void PageView::Register() {
  using C = PageView;
  engine::ComponentRegistry::Register<C>("PageView")
      .Field("smooting", &C::smooting)
      .Field("sensitivity", &C::sensitivity);
}

void PageView::Start() {
  engine::ScrollView* view = gameObject()->GetComponent<engine::ScrollView>();
  rect = view;
  // Returning here leaves posList empty and stopMove true, so pageTo rejects every index and
  // Update has nothing to move.
  if (view == nullptr || view->content == nullptr) {
    engine::Log::Error("PageView without a scroll view and its content on {}", gameObject()->name());
    return;
  }
  content = view->content;
  const glm::vec2 viewSize = engine::RectTransform::Of(gameObject())->rect().size();
  engine::RectTransform* c = view->content;
  const int pages = c->transform()->childCount();
  c->SetSize({viewSize.x * static_cast<float>(pages), viewSize.y});
  // The distance the content can travel. Three pages in a 600 wide view make 1800 of content and a
  // range of 1200, so posList becomes 0, 0.5 and 1.
  const float range = c->rect().size().x - viewSize.x;
  posList.clear();
  for (int i = 0; i < pages; ++i) {
    // One page fills the view and cannot move: it sits at 0.
    posList.push_back(range > 0.0f ? viewSize.x * static_cast<float>(i) / range : 0.0f);
  }
  beginListener_ = view->onBeginDrag.AddListener([this] { OnBeginDrag(); });
  endListener_ = view->onEndDrag.AddListener([this] { OnEndDrag(); });
}

void PageView::OnDestroy() {
  if (engine::ScrollView* view = rect.Get()) {
    view->onBeginDrag.RemoveListener(beginListener_);
    view->onEndDrag.RemoveListener(endListener_);
  }
  OnPageChanged = nullptr;
}

void PageView::OnBeginDrag() {
  engine::ScrollView* view = rect.Get();
  if (view == nullptr) return;
  isDrag = true;
  startDragHorizontal = view->horizontalNormalizedPosition();
}

void PageView::OnEndDrag() {
  engine::ScrollView* view = rect.Get();
  if (view == nullptr || posList.empty()) return;
  float p = view->horizontalNormalizedPosition();
  // Extends the drag by its own length times sensitivity, kept within the ends. With three pages,
  // a drag from 0 to 0.2 falls back to page 0 at sensitivity 0, but at sensitivity 1 it counts as
  // 0.4 and reaches page 1 at 0.5.
  p = std::clamp(p + (p - startDragHorizontal) * sensitivity, 0.0f, 1.0f);
  int target = 0;
  for (int i = 1; i < GetMaxPageCount(); ++i) {
    // Strictly nearer only: a tie keeps the lower page.
    if (std::abs(posList[i] - p) < std::abs(posList[target] - p)) target = i;
  }
  SetPageIndex(target);
  targethorizontal = posList[target];
  isDrag = false;
  startTime = 0.0f;
  stopMove = false;
}

void PageView::Update() {
  engine::ScrollView* view = rect.Get();
  if (view == nullptr || isDrag || stopMove) return;
  startTime += engine::Time::deltaTime();
  const float t = startTime * smooting;
  const float from = view->horizontalNormalizedPosition();
  // The start point is read anew each frame, so every step covers the share t of what is left and
  // not of the whole way. Capping t at 1 makes the last step land exactly on the target.
  view->SetHorizontalNormalizedPosition(from + (targethorizontal - from) * std::min(t, 1.0f));
  if (t >= 1.0f) stopMove = true;
}

void PageView::pageTo(int index) {
  if (index < 0 || index >= GetMaxPageCount()) {
    engine::Log::Warn("PageView no page {} of {}", index, GetMaxPageCount());
    return;
  }
  if (engine::ScrollView* view = rect.Get()) view->SetHorizontalNormalizedPosition(posList[index]);
  // Ends a slide still under way, which would otherwise pull the content back to its old target on
  // the next Update.
  stopMove = true;
  SetPageIndex(index);
}

void PageView::SetPageIndex(int index) {
  // The index starts at -1, so the first page chosen is reported even when it is page 0.
  if (index == currentPageIndex) return;
  currentPageIndex = index;
  if (OnPageChanged) OnPageChanged(index);
}

}  // namespace brevo

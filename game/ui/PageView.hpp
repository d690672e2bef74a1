#pragma once
// Paging on top of a scroll view on the same object: after a drag the content settles on the
// nearest page (a quick flick reaches further, by `sensitivity`), sliding there in 1/smooting
// seconds. Each child of the content is one page as wide as the view; the content is sized to
// hold them side by side when the control starts.
//
//   pageView->OnPageChanged = [this](int page) { ShowDots(page); };
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <functional>
#include <vector>

namespace engine {
class RectTransform;
class ScrollView;
}  // namespace engine

namespace brevo {

class PageView : public engine::Component {
 public:
  // The component type "PageView"; calling again is harmless.
  static void Register();

  engine::Handle<engine::ScrollView> rect;
  float targethorizontal = 0.0f;
  bool isDrag = false;
  std::vector<float> posList;  // normalized position of each page
  int currentPageIndex = -1;
  std::function<void(int)> OnPageChanged;
  engine::Handle<engine::RectTransform> content;
  bool stopMove = true;
  float smooting = 4.0f;
  float sensitivity = 0.0f;  // from the template
  float startTime = 0.0f;
  float startDragHorizontal = 0.0f;

  // Jumps to that page at once; an index outside the pages does nothing.
  void pageTo(int index);
  // Stores the page and tells OnPageChanged when it differs from the current one.
  void SetPageIndex(int index);
  int GetMaxPageCount() const { return static_cast<int>(posList.size()); }

  void OnBeginDrag();
  void OnEndDrag();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int beginListener_ = 0;
  int endListener_ = 0;
};

}  // namespace brevo

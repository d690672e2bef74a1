/*
 * Passes each call of the IRewardDialogs interface on to the dialog class that shows it, moving
 * the callback along and keeping no state.
 */
#include "game/ui/RewardDialogViews.hpp"

#include "game/ui/GetItemComponent.hpp"
#include "game/ui/LuckySpinComponent.hpp"
#include "game/ui/NoticeComponent.hpp"

#include <utility>

namespace brevo {

void RewardDialogViews::PopGetItem(engine::SpritePtr sprite, const std::string& count,
                                   std::function<void(bool)> endAction) {
  GetItemComponent::CreateAndPop(std::move(sprite), count, std::move(endAction));
}

// endCallback takes no argument, unlike the endAction of PopGetItem, so it tells the caller that
// the roll ended but not how.
void RewardDialogViews::PopLuckySpin(std::int32_t multi, const std::vector<std::int32_t>& range,
                                     std::function<void()> endCallback) {
  LuckySpinComponent::CreateAndPop(multi, range, std::move(endCallback));
}

void RewardDialogViews::PopNotice(const std::string& info, std::function<void()> okAction) {
  NoticeComponent::CreateAndPopYes(info, std::move(okAction));
}

}  // namespace brevo

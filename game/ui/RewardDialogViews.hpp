#pragma once
// The reward flows' dialogs as this game shows them: the reward popup (GetItemComponent), the slot
// roll (LuckySpinComponent) and the one-button notice (NoticeComponent). The set-up installs one
// as Injected<IRewardDialogs>.
#include "game/rewards/IRewardDialogs.hpp"

namespace brevo {

class RewardDialogViews : public IRewardDialogs {
 public:
  void PopGetItem(engine::SpritePtr sprite, const std::string& count, std::function<void(bool)> endAction) override;
  void PopLuckySpin(std::int32_t multi, const std::vector<std::int32_t>& range,
                    std::function<void()> endCallback) override;
  void PopNotice(const std::string& info, std::function<void()> okAction) override;
};

}  // namespace brevo

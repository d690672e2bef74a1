#include "game/rewards/IRewardDialogs.hpp"

#include "engine/core/Log.hpp"
#include "game/frame/Injected.hpp"

namespace brevo {
namespace {

class MissingRewardDialogs : public IRewardDialogs {
 public:
  void PopGetItem(engine::SpritePtr, const std::string& count, std::function<void(bool)> endAction) override {
    engine::Log::Error("reward dialogs not installed, reward popup skipped: {}", count);
    if (endAction) endAction(false);
  }
  void PopLuckySpin(std::int32_t multi, const std::vector<std::int32_t>&, std::function<void()> endCallback) override {
    engine::Log::Error("reward dialogs not installed, slot roll skipped: {}", multi);
    if (endCallback) endCallback();
  }
  void PopNotice(const std::string& info, std::function<void()> okAction) override {
    engine::Log::Error("reward dialogs not installed, notice skipped: {}", info);
    if (okAction) okAction();
  }
};

}  // namespace

IRewardDialogs& RewardDialogs() {
  if (IRewardDialogs* installed = Injected<IRewardDialogs>::Find()) return *installed;
  static MissingRewardDialogs missing;
  return missing;
}

}  // namespace brevo

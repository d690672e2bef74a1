#include "game/rewards/IPopupDialogs.hpp"

#include "engine/core/Log.hpp"
#include "game/frame/Injected.hpp"

namespace brevo {
namespace {

class MissingPopupDialogs : public IPopupDialogs {
 public:
  void PopWatchAds(engine::SpritePtr, const std::string& desc, const std::string&, float,
                   const std::string& rewardName, std::function<void(bool)> endAction, const std::string&) override {
    engine::Log::Error("popup dialogs not installed, video offer skipped: {} {}", rewardName, desc);
    if (endAction) endAction(false);
  }
  void PopChestRoom(std::function<void()> closeAction) override {
    engine::Log::Error("popup dialogs not installed, key chest room skipped");
    if (closeAction) closeAction();
  }
  void PopDailyBonus() override { engine::Log::Error("popup dialogs not installed, daily bonus skipped"); }
  void PopWheel(std::function<void(bool)> closeAction) override {
    engine::Log::Error("popup dialogs not installed, lucky wheel skipped");
    if (closeAction) closeAction(false);
  }
};

}  // namespace

IPopupDialogs& PopupDialogs() {
  if (IPopupDialogs* installed = Injected<IPopupDialogs>::Find()) return *installed;
  static MissingPopupDialogs missing;
  return missing;
}

}  // namespace brevo

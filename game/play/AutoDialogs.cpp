#include "game/play/AutoDialogs.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/BrevoBoxComponent.hpp"
#include "game/ui/BrevoBoxItemComponent.hpp"
#include "game/ui/BrevoDailyBonusComponent.hpp"
#include "game/ui/BrevoDebugComponent.hpp"
#include "game/ui/BrevoGetSkinComponent.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/BrevoStoreComponent.hpp"
#include "game/ui/BrevoWheelComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GetItem3DComponent.hpp"
#include "game/ui/GetItemComponent.hpp"
#include "game/ui/LackDiamondsComponent.hpp"
#include "game/ui/LuckySpinComponent.hpp"
#include "game/ui/NoticeComponent.hpp"
#include "game/ui/SettingComponent.hpp"

#include <string>
#include <string_view>

namespace brevo {
namespace {

// A template path's last part, which its root object is named after.
constexpr std::string_view RootName(std::string_view templatePath) {
  const std::size_t slash = templatePath.rfind('/');
  return slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1);
}

using Answer = AutoDialogs::Answer;

Answer Wait(engine::GameObject& /*dialog*/) { return Answer::Waiting; }

// The plain claim after a win (it leads on to the skin unlock and the chest room), restart after
// a failure; nothing more while the claimed diamonds fly.
Answer Result(engine::GameObject& dialog) {
  const auto* result = dialog.GetComponent<BrevoResultComponent>();
  if (result && result->isClaiming) return Answer::Waiting;
  return AutoDialogs::PressFirst(dialog, {BrevoResultComponent::CLAIM_BUTTON, BrevoResultComponent::RESTART_BUTTON});
}

// The wheel spins as it opens; its prize is credited when the prize popup on top of it closes.
// Only then may it be closed.
Answer Wheel(engine::GameObject& dialog) {
  const auto* wheel = dialog.GetComponent<BrevoWheelComponent>();
  if (wheel && wheel->isBusy()) return Answer::Waiting;
  return AutoDialogs::PressFirst(dialog, {BrevoWheelComponent::CLOSE_BUTTON});
}

// Today's bonus, doubled by a video when one is ready; once claimed the dialog closes by itself.
Answer DailyBonus(engine::GameObject& dialog) {
  auto* daily = dialog.GetComponent<BrevoDailyBonusComponent>();
  if (daily == nullptr) return AutoDialogs::PressFirst(dialog, {BrevoDailyBonusComponent::CLAIM_BUTTON});
  if (daily->claimed) return AutoDialogs::PressFirst(dialog, {BrevoDailyBonusComponent::CLOSE_BUTTON});
  if (daily->claiming) return Answer::Waiting;
  engine::Toggle* doubled = daily->toggle.Get();
  const bool videoReady = AdsManager::Instance()->IsRewardVideoReady();
  if (doubled && doubled->isInteractable() && doubled->gameObject()->activeInHierarchy() &&
      doubled->isOn != videoReady) {
    engine::Log::Info("AutoPlayer: {} the doubled claim", videoReady ? "taking" : "leaving");
    doubled->Click();
    return Answer::Pressed;
  }
  return AutoDialogs::PressFirst(dialog, {BrevoDailyBonusComponent::CLAIM_BUTTON});
}

// One row per dialog a player meets. The video offers (skin unlock, free trial skin, wheel offer,
// more keys) are taken; the dialogs nothing leads through (the store, the settings, the debug
// panel, the not-enough-diamonds offer) are left at once.
const AutoDialogs::Row TABLE[] = {
    {BrevoResultComponent::TEMPLATE, Result, {}, BrevoResultComponent::CLOSE_BUTTON},
    {BrevoGetSkinComponent::TEMPLATE, nullptr, {BrevoGetSkinComponent::WATCH_BUTTON}, BrevoGetSkinComponent::CLOSE_BUTTON},
    {GetItemComponent::WATCH_ADS_TEMPLATE, nullptr, {GetItemComponent::WATCH_BUTTON}, GetItemComponent::BOX_CLOSE_BUTTON},
    {GetItemComponent::TEMPLATE, nullptr, {GetItemComponent::OK_BUTTON}, GetItemComponent::CLOSE_BUTTON},
    {BrevoWheelComponent::TEMPLATE, Wheel, {}, BrevoWheelComponent::CLOSE_BUTTON},
    {BrevoDailyBonusComponent::TEMPLATE, DailyBonus, {}, BrevoDailyBonusComponent::CLOSE_BUTTON},
    // Every chest while keys are left, then a video for more keys, then the finish.
    {BrevoBoxComponent::TEMPLATE, nullptr,
     {BrevoBoxItemComponent::OPEN_BUTTON, BrevoBoxComponent::WATCH_BUTTON, BrevoBoxComponent::FINISH_BUTTON},
     BrevoBoxComponent::CLOSE_BUTTON},
    {LuckySpinComponent::TEMPLATE, Wait, {}, nullptr},
    {GetItem3DComponent::TEMPLATE, nullptr, {GetItem3DComponent::OK_BUTTON}, GetItem3DComponent::OK_BUTTON},
    {NoticeComponent::TEMPLATE, nullptr, {NoticeComponent::OK_BUTTON, NoticeComponent::CONFIRM_BUTTON},
     NoticeComponent::CLOSE_BUTTON},
    {LackDiamondsComponent::TEMPLATE, nullptr, {LackDiamondsComponent::CLOSE_BUTTON}, LackDiamondsComponent::CLOSE_BUTTON},
    {BrevoStoreComponent::TEMPLATE, nullptr, {BrevoStoreComponent::BACK_BUTTON}, BrevoStoreComponent::BACK_BUTTON},
    {SettingComponent::TEMPLATE, nullptr, {SettingComponent::CLOSE_BUTTON}, SettingComponent::CLOSE_BUTTON},
    {BrevoDebugComponent::TEMPLATE, nullptr, {BrevoDebugComponent::CLOSE_BUTTON}, BrevoDebugComponent::CLOSE_BUTTON},
};

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && std::string_view(s).substr(s.size() - end.size()) == end;
}

// The first showing, pressable button at or under node whose name passes the test.
template <class NameTest>
engine::Button* FindButtonWhere(engine::GameObject* node, const NameTest& test) {
  if (!node->activeInHierarchy()) return nullptr;
  if (test(node->name())) {
    engine::Button* b = node->GetComponent<engine::Button>();
    if (b && b->isInteractable()) return b;
  }
  for (const auto& child : node->children()) {
    if (engine::Button* b = FindButtonWhere(child.get(), test)) return b;
  }
  return nullptr;
}

}  // namespace

std::span<const AutoDialogs::Row> AutoDialogs::Table() { return TABLE; }

const AutoDialogs::Row* AutoDialogs::Find(const std::string& dialog) {
  for (const Row& row : TABLE) {
    if (RootName(row.dialog) == dialog) return &row;
  }
  return nullptr;
}

engine::Button* AutoDialogs::FindButton(engine::GameObject* node, const std::string& name) {
  return FindButtonWhere(node, [&name](const std::string& n) { return n == name; });
}

AutoDialogs::Answer AutoDialogs::PressFirst(engine::GameObject& dialog, std::initializer_list<const char*> names) {
  return PressFirst(dialog, std::span<const char* const>(names.begin(), names.size()));
}

AutoDialogs::Answer AutoDialogs::PressFirst(engine::GameObject& dialog, std::span<const char* const> names) {
  for (const char* name : names) {
    if (name == nullptr) continue;
    if (engine::Button* button = FindButton(&dialog, name)) {
      engine::Log::Info("AutoPlayer: pressing {} on {}", name, dialog.name());
      button->Click();
      return Answer::Pressed;
    }
  }
  return Answer::Waiting;
}

void AutoDialogs::Listen() {
  events_.Reset();
  events_.Listen(AppConstant::DialogPoped, TTListenerSelector(this, &AutoDialogs::OnDialogPoped));
}

void AutoDialogs::OnDialogPoped(const TTEvent& /*e*/) {
  const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
  if (!open.empty() && open.back() != nullptr) opened_.push_back(open.back()->name());
}

std::vector<std::string> AutoDialogs::TakeOpened() {
  std::vector<std::string> out;
  out.swap(opened_);
  return out;
}

bool AutoDialogs::Update() {
  const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
  engine::GameObject* top = open.empty() ? nullptr : open.back();
  if (top == nullptr) {
    topId_ = 0;
    return false;
  }
  if (top->instanceId() != topId_) {
    topId_ = top->instanceId();
    topSeconds_ = 0.0f;
    warnedNoWayOut_ = false;
  }
  // While a video is on its way the dialog waits for its answer, however long the video runs.
  if (StoreMan::Instance()->HasPendingAction()) return true;
  topSeconds_ += engine::Time::unscaledDeltaTime();
  const float now = engine::Time::unscaledTime();
  if (lastPress_ >= 0.0f && now - lastPress_ < PRESS_INTERVAL) return true;
  const Row* row = Find(top->name());
  bool pressed = false;
  if (row == nullptr) {
    pressed = PressWayOut(*top, nullptr, "is not one the bot knows");
  } else if (topSeconds_ >= STUCK_SECONDS) {
    pressed = PressWayOut(*top, row, "did not close in " + std::to_string(static_cast<int>(STUCK_SECONDS)) + " s");
  } else {
    pressed = (row->act ? row->act(*top) : PressFirst(*top, row->buttons)) == Answer::Pressed;
  }
  if (pressed) lastPress_ = now;
  return true;
}

bool AutoDialogs::PressWayOut(engine::GameObject& dialog, const Row* row, const std::string& why) {
  engine::Button* button = nullptr;
  if (row && row->escape) button = FindButton(&dialog, row->escape);
  for (const char* end : CLOSE_ENDINGS) {
    if (button == nullptr) {
      button = FindButtonWhere(&dialog, [end = std::string_view(end)](const std::string& n) { return EndsWith(n, end); });
    }
  }
  if (button == nullptr) {
    if (!warnedNoWayOut_) {
      engine::Log::Warn("AutoPlayer: dialog {} {}, and it has no close or ok button", dialog.name(), why);
      warnedNoWayOut_ = true;
    }
    return false;
  }
  engine::Log::Warn("AutoPlayer: dialog {} {}, pressing {}", dialog.name(), why, button->gameObject()->name());
  button->Click();
  return true;
}

}  // namespace brevo

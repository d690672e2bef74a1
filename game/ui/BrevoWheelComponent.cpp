/*
 * Draws a prize by weight, turns the wheel to its slot and hands the prize to StoreMan. Control
 * runs from StartWheel through OnRotateEnd and OnShowReward to the reward dialog's callback, which
 * either starts a queued spin or closes the wheel. busy_ covers that whole chain, while spinning_
 * covers just the rotation and its music. wheelList points at the shared config table, and
 * RefreshWheel rewrites its records in place, so the drawn prize is kept as a copy in wheelConfig.
 */
#include "game/ui/BrevoWheelComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/PopupMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/ui/Wheel.hpp"
#include "game/util/Utils.hpp"

#include <random>
#include <string>
#include <utility>

namespace brevo {

void BrevoWheelComponent::Register() {
  using C = BrevoWheelComponent;
  engine::ComponentRegistry::Register<C>("BrevoWheelComponent")
      .Field("ndWheel", &C::ndWheel)
      .Field("wheelIcons", &C::wheelIcons)
      .Field("wheelNums", &C::wheelNums)
      .Field("lblTitle", &C::lblTitle)
      .Field("lblVideo", &C::lblVideo);
  engine::ButtonHandlers::Register("BrevoWheelComponent.RewardedVideoClicked", &C::RewardedVideoClicked);
  engine::ButtonHandlers::Register("BrevoWheelComponent.CloseClicked", &C::CloseClicked);
}

void BrevoWheelComponent::CreateAndPop(StartAction s, CloseAction c) {
  auto* dlg = dialog_parts::Instantiate<BrevoWheelComponent>(AppState::Instance()->GamePrefix + TEMPLATE,
                                                             "BrevoWheelComponent");
  if (dlg == nullptr) {
    // The creator may be waiting for this callback to go on, so it runs even though no wheel
    // opened; the start action does not.
    if (c) c(false);
    return;
  }
  dlg->InitWith(std::move(s), std::move(c));
  dlg->Popup();
}

// Weights 10, 30 and 60 give running sums 10, 40 and 100: roll 9 draws the first slot, 10 the
// second and 40 the third. If the weights add up to just 80, rolls 80 to 99 fall to the first
// slot. The result points into list.
const RewardConfig* BrevoWheelComponent::PickByRoll(const std::vector<RewardConfig>& list, std::int32_t roll) {
  if (list.empty()) return nullptr;
  std::int32_t sum = 0;
  for (const RewardConfig& cfg : list) {
    sum += cfg.probability;
    if (roll < sum) return &cfg;
  }
  return &list.front();
}

void BrevoWheelComponent::InitWith(StartAction s, CloseAction c) {
  startWheelCallback = std::move(s);
  closeCallback = std::move(c);
  wheelList = &ConfigMan::Instance()->wheelConfigList;
  dialog_parts::SetTerm(lblTitle, "lucky_wheel_title");
  dialog_parts::SetTerm(lblVideo, "wheel_spin_again");
  // Skin slots must be settled before StartWheel draws, since the draw copies the slot's record.
  InitWheelUI();
  engine::GameObject* child = engine::GameObject::Create("wheel", transform());
  Wheel* driver = child->AddComponent<Wheel>();
  driver->InitWith(ndWheel.Get(), 60);
  wheel = driver;
  StartWheel();
}

void BrevoWheelComponent::InitWheelUI() {
  // A wrong count is only logged; RefreshWheel checks its icon and number indexes, so extra slots
  // go without a picture.
  if (wheelList->size() != static_cast<std::size_t>(WHEEL_COUNT)) {
    engine::Log::Error("BrevoWheelComponent wheel table has {} slots, the wheel shows {}", wheelList->size(),
                       WHEEL_COUNT);
  }
  for (const RewardConfig& cfg : *wheelList) RefreshWheel(cfg);
}

// Finds the slot by id, because cfg may be the table's own record or the dialog's copy in
// wheelConfig. Changes go to the table record, not to cfg as such.
void BrevoWheelComponent::RefreshWheel(const RewardConfig& cfg) {
  std::size_t index = 0;
  while (index < wheelList->size() && (*wheelList)[index].id != cfg.id) ++index;
  if (index == wheelList->size()) {
    engine::Log::Error("BrevoWheelComponent no wheel slot with id {}", cfg.id);
    return;
  }
  RewardConfig& slot = (*wheelList)[index];
  engine::Image* icon = index < wheelIcons.size() ? wheelIcons[index].Get() : nullptr;
  if (slot.type == ItemType::SKIN) {
    if (std::optional<SkinConfig> skin = PopupMan::Instance()->GetRandomSkinConfig()) {
      // The skin is stored in the record so that the icon shown and the prize drawn are the same
      // one.
      slot.skinConfig = skin;
      if (icon) Utils::SetSpriteFrame(icon, "SkinsUI", skin->image);
    } else {
      // Changing the type makes the slot an ordinary diamond slot: the test below then sets its
      // icon, and later refreshes skip the skin search.
      slot.type = ItemType::DIAMOND;
      slot.count = NO_SKIN_DIAMONDS;
      slot.image = "icon_coin";
      slot.skinConfig.reset();
    }
  }
  if (slot.type == ItemType::DIAMOND && icon) Utils::SetSpriteFrame(icon, "UI", "icon_coin");
  if (index < wheelNums.size()) dialog_parts::SetText(wheelNums[index], "x" + std::to_string(slot.count));
}

void BrevoWheelComponent::StartWheel() {
  if (startWheelCallback) startWheelCallback();
  AnalyseManager::Instance()->TrackEvent("Wheel");
  const RewardConfig& drawn = GetRandomWheel();
  wheelConfig = drawn;
  busy_ = true;
  spinning_ = true;
  ticks_ = 0;
  Wheel* driver = wheel.Get();
  // Ids count from 1, and 1080 adds three full turns: id 1 turns 1080 degrees, id 4 turns 60 * 3 +
  // 1080 = 1260.
  const float t = static_cast<float>(WHEEL_ITEM_ANGLE * (wheelConfig.id - 1) + 1080);
  engine::Handle<BrevoWheelComponent> self(this);
  if (driver) {
    driver->Rotate(static_cast<float>(WHEEL_TIME), t, static_cast<float>(WHEEL_ITEM_ANGLE), [self] {
      if (BrevoWheelComponent* dlg = self.Get()) dlg->OnRotateEnd();
    });
  }
  AudioPlayer::Instance()->PlayMusicByKey(MUSIC, true);
}

const RewardConfig& BrevoWheelComponent::GetRandomWheel() const {
  // Static because the method returns a reference, which must stay valid when the table is empty.
  static const RewardConfig NONE{};
  std::uniform_int_distribution<std::int32_t> roll(0, 99);
  const RewardConfig* cfg = PickByRoll(*wheelList, roll(engine::Engine::Get().random()));
  return cfg ? *cfg : NONE;
}

void BrevoWheelComponent::OnRotateEnd() {
  // Cleared before the music stops, so that closing during the reward delay does not stop it a
  // second time in OnDestroy.
  spinning_ = false;
  TickSlots();  // the landing frame may pass the last slot before this dialog's update sees it
  AudioPlayer* audio = AudioPlayer::Instance();
  audio->StopMusic(MUSIC);
  audio->PlayEffectByKey(STOP_SOUND);
  Invoke([this] { OnShowReward(); }, SHOW_REWARD_DELAY);
}

void BrevoWheelComponent::OnShowReward() {
  // From here on the creator is told true, even if the wheel is closed before the prize dialog.
  wheeled = true;
  // The slot's record may have changed since the draw (a skin taken meanwhile): the prize is the
  // record as it stands now.
  for (const RewardConfig& cfg : *wheelList) {
    if (cfg.id == wheelConfig.id) wheelConfig = cfg;
  }
  engine::Handle<BrevoWheelComponent> self(this);
  StoreMan::Instance()->PopupRewardItemDlg(wheelConfig.CreateItemCfg(), REWARD_NAME, [self] {
    BrevoWheelComponent* dlg = self.Get();
    if (dlg == nullptr) return;
    // Runs after the prize was handled, so a skin slot gets a fresh skin, or its diamonds, before
    // another draw.
    dlg->RefreshWheel(dlg->wheelConfig);
    dlg->busy_ = false;
    if (dlg->spinQueued_) {
      // Cleared before the spin starts, so one video pays for one spin.
      dlg->spinQueued_ = false;
      dlg->StartWheel();
    } else {
      dlg->Close();
    }
  });
}

void BrevoWheelComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void BrevoWheelComponent::Close() {
  // Closing destroys this component, so the callback and the result are moved to locals first.
  // wheeled is not reset between spins: closing during a second spin still reports true.
  CloseAction callback = std::move(closeCallback);
  closeCallback = nullptr;
  const bool result = wheeled;
  DialogManager::Instance()->Close(gameObject());
  if (callback) callback(result);
}

void BrevoWheelComponent::RewardedVideoClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // One more spin per video; a second tap while one is on its way shows no second video.
  if (spinQueued_ || videoPending_) return;
  if (!AdsManager::Instance()->IsRewardVideoReady()) return;
  // Blocks further taps until the callback, which clears it whether or not the video was watched.
  videoPending_ = true;
  engine::Handle<BrevoWheelComponent> self(this);
  StoreMan::Instance()->CheckAndShowRewardVideo(VIDEO_NAME, [self](bool watched) {
    BrevoWheelComponent* dlg = self.Get();
    if (dlg == nullptr) return;
    dlg->videoPending_ = false;
    if (!watched) return;
    // A new draw during a spin would show a prize other than the slot it lands on: the spin
    // waits for the current prize.
    if (dlg->busy_) {
      dlg->spinQueued_ = true;
    } else {
      dlg->StartWheel();
    }
  });
}

void BrevoWheelComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

void BrevoWheelComponent::Update() {
  eplipsedTime += engine::Time::deltaTime();
  if (busy_) TickSlots();
}

// With ticks_ at 4 and 7 slots passed, one sound plays and ticks_ becomes 7. An unchanged count
// returns early, so the extra call from OnRotateEnd does not repeat a tick.
void BrevoWheelComponent::TickSlots() {
  Wheel* driver = wheel.Get();
  if (driver == nullptr) return;
  const int passed = driver->SlotsPassed();
  if (passed <= ticks_) return;
  // One tick for each slot passed; a long frame that passes several ticks once.
  ticks_ = passed;
  wheelSpinTime = eplipsedTime;
  AudioPlayer::Instance()->PlayEffectByKey(TICK_SOUND);
}

void BrevoWheelComponent::OnDestroy() {
  // After a landing OnRotateEnd has already stopped the music; this covers a wheel closed in
  // mid-spin.
  if (spinning_) AudioPlayer::Instance()->StopMusic(MUSIC);
}

}  // namespace brevo

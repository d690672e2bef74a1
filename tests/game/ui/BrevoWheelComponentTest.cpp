/*
 * Plays the prize wheel dialog through from opening to its close callback. A test weights the
 * shared table so that the draw is known, opens the wheel, which spins at once, steps frames until
 * it lands and claims the prize dialog that follows a second later. The fixture writes down what
 * the close callback saw at the moment it ran, so the order of crediting, storing and closing can
 * be checked afterwards. Other tests cover the roll itself, skin slots, closing during a spin and
 * a video that earns one more spin.
 */
#include "game/ui/BrevoWheelComponent.hpp"

#include "engine/ui/Image.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/Wheel.hpp"
#include "game/util/Utils.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

class BrevoWheelComponentTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    sdk->SetInt("isRewardVideoReady", 1);
  }
  std::vector<RewardConfig>& table() { return ConfigMan::Instance()->wheelConfigList; }
  // Every draw lands on that slot.
  void OnlySlot(int id) {
    // The running sum stays 0 up to that slot and is 100 from there on, which is above any roll
    // from 0 to 99.
    for (RewardConfig& cfg : table()) cfg.probability = cfg.id == id ? 100 : 0;
  }
  void OwnEverySkin() {
    for (const SkinConfig& s : ConfigMan::Instance()->skinConfigs) PlayerMan::Instance()->SetClaimedSkin(s.id);
  }
  void Open() {
    // The close callback looks around at the moment it runs: the dialog must be gone by then and
    // the prize stored. closes gets one entry per call, so a second close would show.
    BrevoWheelComponent::CreateAndPop([this] { ++starts; },
                                      [this](bool wheeled) {
                                        closes.push_back(wheeled);
                                        wheelGoneAtClose = Named("WheelView") == nullptr && !dialogs()->HasDialog();
                                        // Without a prize nothing was stored.
                                        diamondsAtClose = wheeled ? Stored().diamonds : -1;
                                      });
    ASSERT_NE(dlg(), nullptr);
  }
  BrevoWheelComponent* dlg() {
    engine::GameObject* go = Named("WheelView");
    return go ? go->GetComponent<BrevoWheelComponent>() : nullptr;
  }
  bool MusicPlaying(const std::string& key) const {
    for (const auto& m : AudioPlayer::Instance()->musics) {
      const AudioData* data = m.IsAlive() ? m->gameObject()->GetComponent<AudioData>() : nullptr;
      if (data && data->name == std::string(AudioPlayer::AUDIO_PREFIX) + key && m->isPlaying()) return true;
    }
    return false;
  }
  // The analytics "Wheel" events sent, under the scene prefix.
  int WheelEvents() const {
    int n = 0;
    for (const SdkCall& call : sdk->CallsTo("trackEvent")) {
      std::string name;
      SdkArgString(call.args, 0, name);
      // The length is checked first because compare throws when its start lies past the end, as
      // size() - 6 would for a shorter name.
      n += name.size() >= 6 && name.compare(name.size() - 6, 6, "_Wheel") == 0 ? 1 : 0;
    }
    return n;
  }
  // Brings the angle into one turn: -1260 leaves -180, which becomes 180. The small tolerances
  // keep an angle a hair off a full turn from reading as nearly 360.
  float DiscRest() {
    float a = std::fmod(Named("Disc")->transform()->localEulerAngles().z, 360.0f);
    if (a < -0.01f) a += 360.0f;
    return std::fabs(a - 360.0f) < 0.01f ? 0.0f : a;
  }
  // Frames until the spin has landed (at most 6 s).
  void Land() {
    // dlg() is asked again before each step, since the wheel can be gone between frames; if it is,
    // or the wheel stands still, this returns at once.
    for (int i = 0; i < 600 && dlg() && dlg()->wheel->IsRotating(); ++i) {
      Step();
      NoteTicks();
    }
  }
  // Each "wheel_pin" source not seen before is one tick. Finished effects leave the player's list,
  // so they are looked for every frame, well within the sound's length.
  void NoteTicks() {
    const std::string pin = std::string(AudioPlayer::AUDIO_PREFIX) + "wheel_pin";
    for (const auto& effect : AudioPlayer::Instance()->effects) {
      engine::AudioSource* s = effect.Get();
      const AudioData* data = s ? s->gameObject()->GetComponent<AudioData>() : nullptr;
      if (!data || data->name != pin) continue;
      if (std::any_of(heard.begin(), heard.end(), [s](const auto& h) { return h.Get() == s; })) continue;
      heard.emplace_back(s);
    }
  }
  // Lands, waits for the prize dialog and claims it.
  void LandAndClaim(const std::string& shown) {
    Land();
    // 1.1 s covers the one-second wait before the prize, and the half second after the press lets
    // the wheel close or start again.
    RunFor(1.1f, DT);
    ASSERT_NE(Named("GetItemView"), nullptr) << "the prize a second after the wheel stops";
    EXPECT_EQ(TextOf("ItemCount"), shown);
    Press("btnGetItemOk");
    RunFor(0.5f, DT);
  }

  std::vector<engine::Handle<engine::AudioSource>> heard;
  int starts = 0;
  std::vector<bool> closes;
  bool wheelGoneAtClose = false;
  std::int32_t diamondsAtClose = -1;
};

TEST_F(BrevoWheelComponentTest, TheRollTakesTheFirstSlotWhoseRunningWeightExceedsIt) {
  std::vector<RewardConfig> list(6);
  const int weights[] = {30, 30, 20, 10, 5, 5};
  for (int i = 0; i < 6; ++i) {
    list[static_cast<std::size_t>(i)].id = i + 1;
    list[static_cast<std::size_t>(i)].probability = weights[i];
  }
  struct Case {
    int roll;
    int id;
  };
  // The running sums are 30, 60, 80, 90, 95 and 100. Each pair tests the first and last roll of a
  // slot; 30 is not above 30, so it already goes to slot 2.
  for (const Case c : std::vector<Case>{{0, 1}, {29, 1}, {30, 2}, {59, 2}, {60, 3}, {79, 3}, {80, 4},
                                        {89, 4}, {90, 5}, {94, 5}, {95, 6}, {99, 6}}) {
    SCOPED_TRACE("roll " + std::to_string(c.roll));
    ASSERT_NE(BrevoWheelComponent::PickByRoll(list, c.roll), nullptr);
    EXPECT_EQ(BrevoWheelComponent::PickByRoll(list, c.roll)->id, c.id);
  }
  // Weights that stop short of the roll give the first slot.
  for (RewardConfig& cfg : list) cfg.probability = 10;
  // The weights add up to 60, below 75, so no slot is reached; an empty list has no first slot and
  // gives null.
  EXPECT_EQ(BrevoWheelComponent::PickByRoll(list, 75)->id, 1);
  EXPECT_EQ(BrevoWheelComponent::PickByRoll({}, 5), nullptr);
}

TEST_F(BrevoWheelComponentTest, TheWheelSpinsAtOnceLandsOnTheDrawnSlotAndCreditsThePrizeBeforeClosing) {
  OnlySlot(4);  // 300 diamonds in the shipped table
  ASSERT_EQ(table()[3].type, ItemType::DIAMOND);
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  Open();
  EXPECT_TRUE(dialogs()->IsTopestDialog(Named("WheelView")));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(WheelEvents(), 1);
  EXPECT_TRUE(dlg()->wheel->IsRotating());
  // Three full turns and three slots of 60 degrees bring slot 4 round: 1080 + 180 = 1260. Divided
  // by 60 that is the 21 ticks expected below.
  EXPECT_FLOAT_EQ(dlg()->wheel->targetRotation, -1260.0f);
  EXPECT_TRUE(MusicPlaying("wheel_bg"));
  EXPECT_EQ(TextOf("Title"), "幸运转盘");
  EXPECT_EQ(TextOf("Label"), "再转一次");
  ASSERT_EQ(dlg()->wheelIcons.size(), 6u);
  ASSERT_EQ(dlg()->wheelNums.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i + 1));
    EXPECT_TRUE(dlg()->wheelIcons[i].IsAlive());
    ASSERT_TRUE(dlg()->wheelNums[i].IsAlive());
    EXPECT_EQ(dlg()->wheelNums[i]->text, "x" + std::to_string(table()[i].count)) << "the amounts in slot order";
  }
  Land();
  EXPECT_NEAR(DiscRest(), 180.0f, 0.05f) << "slot 4 under the pointer";
  EXPECT_EQ(heard.size(), 21u) << "one tick for each of the 21 slots passed";
  EXPECT_EQ(Played("wheel_stop"), 1);
  EXPECT_FALSE(MusicPlaying("wheel_bg"));
  RunFor(0.9f, DT);
  EXPECT_EQ(Named("GetItemView"), nullptr) << "the prize waits a second";
  LandAndClaim("+300");
  ASSERT_EQ(closes, std::vector<bool>{true});
  EXPECT_TRUE(wheelGoneAtClose);
  EXPECT_EQ(diamondsAtClose, before + 300) << "credited and stored before the close callback";
  EXPECT_EQ(Stored().diamonds, before + 300);
}

TEST_F(BrevoWheelComponentTest, ASkinSlotWithNoSkinLeftBecomesFiveHundredDiamonds) {
  OwnEverySkin();
  OnlySlot(2);
  ASSERT_EQ(table()[1].type, ItemType::SKIN);
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  Open();
  // Slots 2 and 5 are both rewritten when the dialog opens, though the draw lands on 2.
  for (const int slot : {2, 5}) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const RewardConfig& cfg = table()[static_cast<std::size_t>(slot - 1)];
    EXPECT_EQ(cfg.type, ItemType::DIAMOND) << "the shared table record itself changes";
    EXPECT_EQ(cfg.count, 500);
    EXPECT_EQ(cfg.image, "icon_coin");
    EXPECT_EQ(TextOf("Num" + std::to_string(slot)), "x500");
    const engine::Image* icon = Named("Icon" + std::to_string(slot))->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite, Utils::GetSpriteFrame("UI", "icon_coin"));
  }
  LandAndClaim("+500");
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_EQ(diamondsAtClose, before + 500);
}

TEST_F(BrevoWheelComponentTest, ASkinSlotShowsAFreeSkinAndGivesItAsATrial) {
  OnlySlot(2);  // a trial skin in the shipped table
  Open();
  const RewardConfig& cfg = table()[1];
  ASSERT_TRUE(cfg.skinConfig.has_value());
  const std::int32_t skinId = cfg.skinConfig->id;
  EXPECT_NE(cfg.skinConfig->type, SkinRewardType::Reward);
  EXPECT_FALSE(PlayerMan::Instance()->HasSkin(skinId));
  const engine::Image* icon = Named("Icon2")->GetComponent<engine::Image>();
  EXPECT_EQ(icon->sprite, Utils::GetSpriteFrame("SkinsUI", cfg.skinConfig->image));
  LandAndClaim("+1");
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_TRUE(PlayerMan::Instance()->IsExperienceSkin(skinId));
}

TEST_F(BrevoWheelComponentTest, ClosingDuringASpinGivesNoPrizeAndStopsTheMusic) {
  OnlySlot(6);
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  Open();
  // Two seconds in, the wheel is still turning, as the music shows. After the close 6 s pass, the
  // longest time Land() allows a spin, so a landing left over would have brought its prize.
  RunFor(2.0f, DT);
  ASSERT_TRUE(MusicPlaying("wheel_bg"));
  Press("btnWheelClose");
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_TRUE(wheelGoneAtClose);
  EXPECT_FALSE(MusicPlaying("wheel_bg"));
  RunFor(6.0f, DT);
  EXPECT_EQ(Named("GetItemView"), nullptr);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before);
}

TEST_F(BrevoWheelComponentTest, AVideoWatchedDuringASpinSpinsOnceMoreAfterThePrize) {
  struct Case {
    const char* name;
    bool watched;
    int spins;
  };
  for (const Case c : {Case{"watched", true, 2}, Case{"skipped", false, 1}}) {
    SCOPED_TRACE(c.name);
    closes.clear();
    starts = 0;
    OnlySlot(1);  // 100 diamonds
    const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
    // Both passes share one SDK record and one player, so calls, events and diamonds are compared
    // with counts taken at the start of the pass.
    const std::size_t videos = sdk->CallsTo("showRewardVideoAd").size();
    const int eventsBefore = WheelEvents();
    Open();
    RunFor(1.0f, DT);
    Press("btnWheelVideo");
    Press("btnWheelVideo");  // a second tap while the first video is on its way shows none
    ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), videos + 1);
    PlayVideo(c.watched);
    // The video's result comes 0.5 s after it ends, so it is in by now while the first spin still
    // runs; a skipped video queues nothing.
    RunFor(0.6f, DT);
    EXPECT_EQ(dlg()->hasSpinQueued(), c.watched);
    EXPECT_EQ(starts, 1) << "a new draw waits for the prize of the spin under way";
    LandAndClaim("+100");
    EXPECT_EQ(starts, c.spins);
    EXPECT_EQ(WheelEvents() - eventsBefore, c.spins);
    // The first prize does not close the wheel here. The second claim ends the queued spin, so two
    // prizes of 100 are paid and closes holds a single true.
    if (c.watched) {
      ASSERT_TRUE(closes.empty()) << "the wheel spins again instead of closing";
      ASSERT_NE(dlg(), nullptr);
      EXPECT_TRUE(dlg()->wheel->IsRotating());
      EXPECT_TRUE(MusicPlaying("wheel_bg"));
      LandAndClaim("+100");
    }
    ASSERT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(diamondsAtClose, before + 100 * c.spins);
  }
}

}  // namespace
}  // namespace brevo::test

#include "game/boot/GamePrepare.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Localization.hpp"
#include "game/bridge/NativeCallBack.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/EffectMan.hpp"
#include "tests/game/boot/BootFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

// Counts the bus events a view would hear.
class EventCounter : public engine::Component {
 public:
  void Start() override {
    TTEventDispatcher::Instance()->AddEventListener("GameHide", TTListenerSelector(this, &EventCounter::OnHide));
    TTEventDispatcher::Instance()->AddEventListener("GameShow", TTListenerSelector(this, &EventCounter::OnShow));
  }
  void OnDestroy() override { TTEventDispatcher::Instance()->RemoveAllEventListenersWithTarget(this); }
  void OnHide(const TTEvent& e) {
    ++hides;
    withData += e.data != nullptr;
  }
  void OnShow(const TTEvent& e) {
    ++shows;
    withData += e.data != nullptr;
  }
  int hides = 0;
  int shows = 0;
  int withData = 0;
};

class GamePrepareTest : public test::BootTest {
 protected:
  GamePrepare* Boot() { return engine::GameObject::Create("GamePrepare")->AddComponent<GamePrepare>(); }
  int Calls(const std::string& method) const { return static_cast<int>(sdk->CallsTo(method).size()); }
};

TEST_F(GamePrepareTest, FirstCopySetsUpTheProcess) {
  GamePrepare* prepare = Boot();
  EXPECT_TRUE(GamePrepare::inited());
  EXPECT_EQ(prepare->gameObject()->scene(), &engine().scenes().persistentScene());
  engine::GameObject* callbacks = engine::GameObject::Find("NativeCallBack");
  ASSERT_NE(callbacks, nullptr);
  EXPECT_NE(callbacks->GetComponent<NativeCallBack>(), nullptr);
  EXPECT_EQ(callbacks->scene(), &engine().scenes().persistentScene());
  EXPECT_EQ(Calls("trackLogin"), 1);  // the cross-promotion manager started
  EXPECT_EQ(Calls("isPad"), 1);
  EXPECT_EQ(EffectMan::Instance()->moveSpeed, 2500.0f);
}

TEST_F(GamePrepareTest, RunsOncePerProcess) {
  Boot();
  sdk->ClearCalls();
  GamePrepare* again = Boot();
  EXPECT_NE(again->gameObject()->scene(), &engine().scenes().persistentScene());
  EXPECT_TRUE(sdk->calls().empty());
  EXPECT_EQ(engine::FindObjectsOfType<NativeCallBack>(true).size(), 1u);
}

TEST_F(GamePrepareTest, TabletsGetFasterCoins) {
  sdk->SetInt("isPad", 1);
  Boot();
  EXPECT_EQ(EffectMan::Instance()->moveSpeed, 3000.0f);
}

TEST_F(GamePrepareTest, PausePauseResumeHidesOnceAndShowsOnce) {
  Boot();
  auto* counter = engine::GameObject::Create("Counter")->AddComponent<EventCounter>();
  Frames(1);

  engine().SendApplicationPause(true);
  engine().SendApplicationPause(true);
  EXPECT_EQ(counter->hides, 1);
  EXPECT_EQ(counter->shows, 0);
  engine().SendApplicationPause(false);
  EXPECT_EQ(counter->hides, 1);
  EXPECT_EQ(counter->shows, 1);
  EXPECT_EQ(counter->withData, 0);
  engine().SendApplicationPause(false);
  EXPECT_EQ(counter->shows, 1);
}

TEST_F(GamePrepareTest, RemindersAreScheduledOnceAndCancelledOnce) {
  Boot();
  EXPECT_EQ(Calls("unscheduleNotification"), 1);  // the previous run's reminders
  engine().SendApplicationPause(true);
  engine().SendApplicationPause(true);
  const std::vector<SdkCall> scheduled = sdk->CallsTo("scheduleNotification");
  ASSERT_EQ(scheduled.size(), GamePrepare::NOTIFICATION_DAYS.size());
  for (std::size_t i = 0; i < scheduled.size(); ++i) {
    const GamePrepare::NotificationEntry e = GamePrepare::GetNotificationEntry(static_cast<int>(i));
    const SdkArgs expected = {e.timeFromNow, e.alertText, e.alertAction, e.badgeNumber};
    EXPECT_EQ(scheduled[i].args, expected) << "entry " << i;
  }
  EXPECT_EQ(Calls("unscheduleNotification"), 1);
  engine().SendApplicationPause(false);
  EXPECT_EQ(Calls("unscheduleNotification"), 2);
  EXPECT_EQ(Calls("scheduleNotification"), 14);
}

TEST_F(GamePrepareTest, HidingFlushesThePlayCount) {
  Boot();
  AppsMan* apps = AppsMan::Instance();
  apps->currentPlayCount = 2;
  engine().SendApplicationPause(true);
  EXPECT_EQ(apps->currentPlayCount, 0);
  bool sent = false;
  for (const SdkCall& c : sdk->CallsTo("trackEvent")) {
    std::string name;
    sent |= SdkArgString(c.args, 0, name) && name == "Common_PlayCount";
  }
  EXPECT_TRUE(sent);
}

TEST_F(GamePrepareTest, ASecondCopyLeavesPauseNoticesToTheFirst) {
  Boot();
  Boot();
  auto* counter = engine::GameObject::Create("Counter")->AddComponent<EventCounter>();
  Frames(1);
  engine().SendApplicationPause(true);
  engine().SendApplicationPause(false);
  EXPECT_EQ(counter->hides, 1);
  EXPECT_EQ(counter->shows, 1);
}

TEST_F(GamePrepareTest, NoticesAreLoggedAtDebugLevel) {
  Boot();
  engine::Log::StartCapture();
  engine().SendApplicationFocus(false);
  engine().SendApplicationPause(true);
  engine().SendApplicationQuit();
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("debug: GamePrepare OnApplicationFocus:false"), std::string::npos) << log;
  EXPECT_NE(log.find("debug: GamePrepare OnApplicationPause:true"), std::string::npos) << log;
  EXPECT_NE(log.find("debug: GamePrepare OnApplicationQuit"), std::string::npos) << log;
}

TEST_F(GamePrepareTest, NotificationScheduleEntries) {
  engine::Localization& loc = engine::Localization::Get();
  loc.SetLanguage("Chinese");
  struct Case {
    int index;
    int seconds;
    int term;
    int badge;
  };
  const Case cases[] = {{0, 25920, 1, 1},        {1, 86400, 2, 2},     {5, 5 * 86400, 6, 6},
                        {6, 6 * 86400, 1, 7},    {11, 15 * 86400, 6, 12}, {12, 20 * 86400, 1, 13},
                        {13, 30 * 86400, 2, 14}};
  for (const Case& c : cases) {
    const GamePrepare::NotificationEntry e = GamePrepare::GetNotificationEntry(c.index);
    EXPECT_EQ(e.timeFromNow, c.seconds) << "entry " << c.index;
    EXPECT_EQ(e.alertText, loc.Translate("noti_tips" + std::to_string(c.term))) << "entry " << c.index;
    EXPECT_EQ(e.alertAction, loc.Translate("app_name"));
    EXPECT_EQ(e.badgeNumber, c.badge);
  }
  // The shipped tables hold the six texts; a missing term would show its key.
  EXPECT_NE(GamePrepare::GetNotificationEntry(0).alertText, "noti_tips1");
  EXPECT_NE(GamePrepare::GetNotificationEntry(0).alertText, GamePrepare::GetNotificationEntry(1).alertText);
}

TEST_F(GamePrepareTest, EntriesOutsideTheScheduleAreRefused) {
  for (int i : {-1, 14}) {
    engine::Log::StartCapture();
    const GamePrepare::NotificationEntry e = GamePrepare::GetNotificationEntry(i);
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(e.badgeNumber, 0);
    EXPECT_EQ(e.timeFromNow, 0);
    EXPECT_NE(log.find("error: GamePrepare: no notification entry " + std::to_string(i)), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace brevo

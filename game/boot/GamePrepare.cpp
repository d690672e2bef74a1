/*
 * Runs the process set-up once, then turns the application's pause notices into game events and
 * reminders. The first Awake sets the mark in AppState, creates the receiver for native callbacks
 * and starts the player and app services; a later copy finds the mark and stays passive. Going to
 * the background hands the whole reminder schedule to NotificationManager, and both the return and
 * the next start cancel it.
 */
#include "game/boot/GamePrepare.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Localization.hpp"
#include "game/bridge/INativeSdk.hpp"
#include "game/bridge/NativeCallBack.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/services/AppPlayerMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/EffectMan.hpp"
#include "game/services/NotificationManager.hpp"
#include "game/util/Utils.hpp"

namespace brevo {

bool GamePrepare::inited() { return AppState::Instance()->gamePrepared; }
namespace {

constexpr int SECONDS_PER_DAY = 86400;
// Coins fly faster on the larger screens of tablets.
constexpr float PAD_COIN_SPEED = 3000.0f;

}  // namespace

// Entry 0 is due after 0.3 * 86400 = 25920 seconds with text 1 and badge 1; entry 13 after 30 days
// with text 13 % 6 + 1 = 2 and badge 14. An index outside the array is logged and gives the
// default entry: zero seconds, empty texts, badge 0.
GamePrepare::NotificationEntry GamePrepare::GetNotificationEntry(int i) {
  NotificationEntry e;
  if (i < 0 || i >= static_cast<int>(NOTIFICATION_DAYS.size())) {
    engine::Log::Error("GamePrepare: no notification entry {}", i);
    return e;
  }
  engine::Localization& loc = engine::Localization::Get();
  e.timeFromNow = static_cast<int>(NOTIFICATION_DAYS[static_cast<std::size_t>(i)] * SECONDS_PER_DAY);
  e.alertText = loc.Translate("noti_tips" + std::to_string(i % NOTIFICATION_TEXTS + 1));
  e.alertAction = loc.Translate("app_name");
  e.badgeNumber = i + 1;
  return e;
}

void GamePrepare::Awake() {
  // Taken by reference, so that setting it below marks AppState itself; with a plain bool the next
  // boot object would repeat the set-up.
  bool& inited = AppState::Instance()->gamePrepared;
  if (inited) return;
  inited = true;
  bootedHere = true;
  engine::DontDestroyOnLoad(gameObject());

  // The native SDK addresses its callbacks to an object of exactly this name ("NativeCallBack").
  engine::GameObject* callbacks = engine::GameObject::Create(NATIVE_CALLBACK_OBJECT);
  callbacks->AddComponent<NativeCallBack>();
  engine::DontDestroyOnLoad(callbacks);

  AppPlayerMan::Instance()->InitData();
  AppsMan::Instance()->Init();
  if (Utils::IsPad()) EffectMan::Instance()->moveSpeed = PAD_COIN_SPEED;
  // Reminders left from the last run would fire while the player is already back.
  NotificationManager::Instance()->UnscheduleNotification();
}

void GamePrepare::OnApplicationFocus(bool focused) { engine::Log::Debug("GamePrepare OnApplicationFocus:{}", focused); }

void GamePrepare::OnApplicationPause(bool paused) {
  engine::Log::Debug("GamePrepare OnApplicationPause:{}", paused);
  // mPaused starts false, so a resume notice before any pause is dropped, and so is a second pause
  // in a row.
  if (!bootedHere || paused == mPaused) return;
  mPaused = paused;
  if (paused) {
    OnGameHide();
  } else {
    OnGameShow();
  }
}

void GamePrepare::OnApplicationQuit() { engine::Log::Debug("GamePrepare OnApplicationQuit"); }

void GamePrepare::OnGameHide() {
  ScheduleNotifications();
  TTEventDispatcher::Instance()->DispatchEvent(AppConstant::GameHide);
  AppsMan::Instance()->FlushTrackLog();
}

void GamePrepare::OnGameShow() {
  NotificationManager::Instance()->UnscheduleNotification();
  TTEventDispatcher::Instance()->DispatchEvent(AppConstant::GameShow);
}

// Cancels nothing itself: it relies on Awake or OnGameShow having removed the earlier reminders.
void GamePrepare::ScheduleNotifications() {
  NotificationManager* notifications = NotificationManager::Instance();
  for (int i = 0; i < static_cast<int>(NOTIFICATION_DAYS.size()); ++i) {
    const NotificationEntry e = GetNotificationEntry(i);
    notifications->ScheduleNotification(e.timeFromNow, e.alertText, e.alertAction, e.badgeNumber);
  }
}

}  // namespace brevo

#pragma once
// The key chest room (template "Prefabs/ChestRoom"): nine closed chests in a three-by-three grid
// and three keys. Each key opens one chest (BrevoBoxItemComponent); when the keys run out a video
// buys three more, and once all nine are open the room offers to finish. The visit's prizes, keys
// and count of opened chests live on GameMan while the room is open. The creator hears back once,
// after the room has closed.
//
//   BrevoBoxComponent::CreateAndPop([] { /* next level */ });
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"
#include "game/frame/TTEventSubscription.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace brevo {

class BrevoBoxItemComponent;

class BrevoBoxComponent : public engine::Component {
 public:
  using CloseAction = std::function<void()>;

  static constexpr const char* TEMPLATE = "Prefabs/ChestRoom";
  static constexpr const char* CLOSE_BUTTON = "btnChestClose";
  static constexpr const char* WATCH_BUTTON = "btnChestWatch";
  static constexpr const char* FINISH_BUTTON = "btnChestFinish";
  static constexpr const char* VIDEO_NAME = "get_new_key";
  static constexpr std::int32_t COL_COUNT = 3;
  static constexpr std::int32_t ROW_COUNT = 3;
  static constexpr std::int32_t KEY_COUNT = 3;
  static constexpr float CELL_SPACING = 175.0f;

  // Opens a new visit. Without the template the miss is logged and closeAction runs at once.
  static void CreateAndPop(CloseAction callback = nullptr);
  static void Register();

  // From the template.
  engine::Handle<engine::GameObject> ndContainer;
  engine::Handle<engine::GameObject> ndWatchAds;
  engine::Handle<engine::GameObject> ndAllCompleted;
  engine::Handle<engine::Text> lbKeyCount;  // optional: the keys left, "X3"
  engine::Handle<engine::Text> lblTitle;    // optional: "key_chest_title"
  engine::Handle<engine::Text> lblWatch;    // optional: "watch_ads_win_gifts"
  engine::Handle<engine::Text> lblFinish;   // optional: "continue_title"

  std::vector<engine::Handle<BrevoBoxItemComponent>> cells;
  std::vector<BoxConfig> configs;
  CloseAction closeAction;

  // New prizes, three keys, nothing opened; lays out the chests.
  void InitWith(CloseAction callback);
  void ShowTableView();
  // Shows the video offer when the keys ran out with chests left, the finish panel when all are
  // open, and which chests a tap can open.
  void UpdateKey();
  void OnUpdateKeyBox(const TTEvent& e);
  void Popup();
  // Closes the room (destroying this component), then closeAction.
  void Close();

  // Button handlers: the button sound first.
  void WatchAdsClicked();
  void CloseClicked();
  void AllCompletedClicked();

  void Start() override;

 private:
  TTEventSubscription events_;
};

}  // namespace brevo

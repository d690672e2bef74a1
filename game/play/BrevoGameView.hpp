#pragma once
// Runs one level of the game scene: builds the level, waits for a drag, moves the blade forward
// while the finger steers it sideways, turns the track at bends, counts the distance and ends the
// run in a win or a failure that opens the result.
//
// The view is the one place the level's contact components and controls talk to; it keeps the
// scene's references and tuning and hands the work to plain parts: BladeSteering (the frame's
// lateral speed, road edges, bend turn and heading), FingerTracker (the steering finger),
// LevelProgress (the way to the finish) and FruitSlicer (cutting fruit). Components find the live
// view of their own scene with BrevoGameView::Of.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"
#include "game/frame/TTEvent.hpp"
#include "game/frame/TTEventSubscription.hpp"
#include "game/play/BladeSteering.hpp"
#include "game/play/FingerTracker.hpp"
#include "game/play/FruitSlicer.hpp"
#include "game/play/GameStep.hpp"
#include "game/play/LevelProgress.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Image;
class Material;
class Rigidbody;
class Scene;
class Text;
}  // namespace engine

namespace brevo {

class BrevoLevelComponent;
class LevelStep;

class BrevoGameView : public engine::Component {
 public:
  // When one is installed for the engine (Injected<MeshSlicerFunction>; tests stand in their own),
  // it cuts in place of the engine's mesh slicer: cuts obj by the plane (point, normal) and returns
  // the two new parts, or nothing when the plane misses the mesh, leaving the source as it is.
  using MeshSlicerFunction = std::function<std::vector<engine::GameObject*>(
      engine::GameObject* obj, const glm::vec3& point, const glm::vec3& normal, const glm::vec4& region,
      const std::shared_ptr<engine::Material>& crossSectionMaterial)>;

  // The view running in member's scene (the scene of its root object), between the view's first
  // frame and its destruction; nullptr when there is none. The view sits on a root object.
  static BrevoGameView* Of(const engine::GameObject* member);
  static BrevoGameView* InScene(const engine::Scene* scene);

  // Tuning (the scene may set others): forward speed, gravity factor, road half-width, and the
  // lateral steering's friction, finger gain, reversal speed and limit; the bend's turn rate.
  float GameMoveSpeed = 5.0f;
  float gravityScale = 1.0f;  // must not be 0: the world gravity is divided by it again at the end
  float RoadMoveMaxOffset = 1.0f;
  float roadFriction = 5.0f;
  float moveMulti = 3.0f;
  float turnSpeed = 2.0f;
  float maxSpeed = 15.0f;
  float bendRotateSpeed = 125.0f;

  // Scene references.
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::GameObject> ndGear;
  engine::Handle<engine::GameObject> ndLevel;
  engine::Handle<engine::GameObject> camera;
  engine::Handle<engine::GameObject> bg;
  engine::Handle<engine::GameObject> canvas;
  engine::Handle<engine::GameObject> ndDiamond;
  engine::Handle<engine::GameObject> playerTrail;
  engine::Handle<engine::Image> levelProgress;
  engine::Handle<engine::Text> startLevelText;
  engine::Handle<engine::GameObject> logo;
  engine::Handle<engine::GameObject> tapToStart;
  engine::Handle<engine::GameObject> ndSkin;
  engine::Handle<engine::GameObject> skinReminder;
  // The upgrade buttons, offered before a run only.
  engine::Handle<engine::GameObject> ndUpgrades;
  engine::Handle<engine::GameObject> ndSetting;
  // Back to the home view, and the developers' clear (only with --debug); before a run only.
  engine::Handle<engine::GameObject> ndBack;
  engine::Handle<engine::GameObject> ndClear;
  // The pause button, shown while the run goes (it takes the settings button's place), and the
  // skip button, shown until the run has ended.
  engine::Handle<engine::GameObject> ndPause;
  engine::Handle<engine::GameObject> ndSkip;
  engine::Handle<engine::GameObject> ndTopUI;
  engine::Handle<engine::GameObject> fps;
  engine::Handle<engine::GameObject> ndLevelStep;
  engine::Handle<engine::GameObject> ndLevelProgress;
  std::vector<engine::Handle<LevelStep>> ndLevelSteps;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void OnUpdateSkin();
  bool IsRunning() const { return gameStep_ == GameStep::Start; }

  // End of the run. A win is ShowSuccessView and a failure ShowFailView; the public names are the
  // ways in: OnGameSuccess and SwitchLose only from Start, SwitchWin from any step, OnGameFail
  // is SwitchLose with the obstacle that caused it.
  void OnGameSuccess();
  void SwitchWin();
  // obstacle: what ended the run, if known; a revive takes it out of the way.
  void OnGameFail(engine::GameObject* obstacle = nullptr);
  void SwitchLose();
  // After a watched revive video: the obstacle that ended the run is gone and the blade waits
  // where it stopped until the next drag goes on with the run.
  void ReviveRun();
  void PauseGame();
  void ResumeGame();
  void OnGetFinalReward();

  // Reported by the blade's contact components.
  void OnBendStart(Dir dir, const glm::vec3& center);
  void OnBendEnd();
  void OnRoadContact(engine::GameObject* road);
  void OnRoadContactExit();
  void OnCollectGold(engine::GameObject* gold);
  // A chest key: one more stored key (the key chest room opens at three), the level's key marked
  // as taken, and the key gone.
  void OnCollectKey(engine::GameObject* key);
  void OnMultiContact(std::int32_t multi) { rewardMulti_ = multi; }

  // Slicing.
  void SliceFruit(engine::GameObject* fruit);
  void AddSlicedFruitRigidBody(engine::GameObject* slicedFruit, bool left);
  static glm::vec4 GetBombEffectColor(std::int32_t fruitId) { return FruitSlicer::GetBombEffectColor(fruitId); }
  std::vector<engine::GameObject*> ShatterObject(engine::GameObject* obj, const glm::vec3& worldPos,
                                                 const glm::vec3& worldDir,
                                                 const std::shared_ptr<engine::Material>& crossSectionMaterial);

  // Level and progress.
  float GetLevelProgress() const { return progress_.Ratio(); }
  void UpdateLevelProgress();
  void InitGrids();
  void InitView();

  // Controls of the scene.
  void OnStartClicked();
  void OnSettingClicked();
  void OnBackClicked();
  // Only with --debug: deletes every stored value and opens the level select.
  void OnClearClicked();
  void OnSkinClicked();
  void OnPauseClicked();
  void OnSkipClicked();

  // "UpdateSkin": the blade takes the new skin.
  void OnUpdateSkin(const TTEvent& e);

  // Between the view's first frame and its destruction: only then does InScene find it.
  bool isLive() const { return live_; }
  // The run as it stands.
  GameStep gameStep() const { return gameStep_; }
  bool stopped() const { return stopped_; }
  const LevelConfig& config() const { return config_; }
  std::int32_t rewardMulti() const { return rewardMulti_; }
  std::int32_t goldCount() const { return goldCount_; }
  std::int32_t collectedFruit() const { return slicer_.collectedFruit(); }
  BrevoLevelComponent* levelComp() const { return levelComp_.Get(); }
  engine::Rigidbody* playerRb() const { return playerRb_.Get(); }
  // The base velocity: the forward speed on z.
  const glm::vec3& playerVelocity() const { return playerVelocity_; }
  const BladeSteering& steering() const { return steering_; }
  const FingerTracker& finger() const { return finger_; }
  const LevelProgress& progress() const { return progress_; }
  // Its tuning is the scene's to set.
  FruitSlicer& slicer() { return slicer_; }
  const FruitSlicer& slicer() const { return slicer_; }

  // How fast a held steering key drags its finger, in screen widths per second.
  static constexpr float KEY_STEER_SCREENS_PER_SECOND = 0.5f;
  static constexpr float WIN_ADS_DELAY = 0.6f;
  static constexpr float WIN_RESULT_DELAY = 0.4f;
  static constexpr float FAIL_RESULT_DELAY = 0.6f;
  static constexpr float GOLD_FLIGHT_SECONDS = 0.5f;
  static constexpr const char* KEY_SOUND = "get_items";

 private:
  // The run step; false when a dialog holds the run this frame.
  bool RunStep(float dt);
  SteeringTuning Tuning() const;
  void ProcessTouches();
  // The arrow keys (and A/D) steer as a finger does: held, they drag a finger sideways. Escape
  // in a run presses pause.
  void ProcessKeys();
  void ShowSuccessView();
  void ShowFailView();
  void HideRunControls();
  engine::Routine DelayShowAds();
  engine::Routine DelayShowWin();
  engine::Routine DelayShowFail();
  void FlyGold(const glm::vec3& goldWorld);

  GameStep gameStep_ = GameStep::TapToStart;
  bool stopped_ = false;
  LevelConfig config_;
  engine::Handle<engine::Rigidbody> playerRb_;
  glm::vec3 playerVelocity_{0.0f};
  std::int32_t rewardMulti_ = 1;
  std::int32_t goldCount_ = 0;
  engine::Handle<BrevoLevelComponent> levelComp_;
  BladeSteering steering_;
  FingerTracker finger_;
  std::optional<glm::vec2> keyFinger_;  // where the keys' finger is while a steering key is held
  LevelProgress progress_;
  FruitSlicer slicer_;

  bool live_ = false;  // between the first frame and the destruction
  bool autoPopupChecked_ = false;  // the scheduler's checks before the run have run
  bool gravityApplied_ = false;
  engine::Handle<engine::GameObject> failObstacle_;
  TTEventSubscription events_;
};

}  // namespace brevo

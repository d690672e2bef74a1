#pragma once
// Runs one level of the game scene: builds the level, waits for a drag, moves the blade forward
// while the finger steers it sideways, turns the track at bends, counts the distance and ends the
// run in a win or a failure that opens the result. The level's contact components reach the live
// view through `instance`.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"
#include "game/frame/TTEvent.hpp"
#include "game/frame/TTEventSubscription.hpp"
#include "game/play/GameStep.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Image;
class Material;
class Rigidbody;
class Text;
}  // namespace engine

namespace brevo {

class BrevoLevelComponent;
class LevelStep;

class BrevoGameView : public engine::Component {
 public:
  // When set, cuts in place of the engine's mesh slicer (tests stand in their own): cuts obj by the
  // plane (point, normal) and returns the two new parts, or nothing when the plane misses the mesh,
  // leaving the source as it is.
  using MeshSlicerFunction = std::function<std::vector<engine::GameObject*>(
      engine::GameObject* obj, const glm::vec3& point, const glm::vec3& normal, const glm::vec4& region,
      const std::shared_ptr<engine::Material>& crossSectionMaterial)>;
  inline static MeshSlicerFunction meshSlicer;

  // The live view of the game scene, between its first frame and its destruction.
  inline static engine::Handle<BrevoGameView> instance;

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
  std::int32_t rewardMulti = 1;

  // Slicing: the part of the cross-section texture used on cut faces (x, y, width, height), and
  // how the halves are thrown (the right half; the left one mirrored).
  glm::vec4 region{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec3 slicedPieceVelocity{5.0f, 2.0f, -2.0f};
  glm::vec3 slicedPieceAngularVelocity{0.0f, -20.0f, 0.0f};
  std::int32_t collectedFruit = 0;
  std::int32_t sliceIndex = 0;
  std::int32_t goldCount = 0;

  // Level and distance.
  engine::Handle<BrevoLevelComponent> levelComp;
  float moveDistance = 0.0f;
  float moveTotalDistance = 0.0f;

  // Run state.
  GameStep gameStep = GameStep::TapToStart;
  bool stopped = false;
  LevelConfig config;
  engine::Handle<engine::Rigidbody> playerRb;
  glm::vec3 playerVelocity{0.0f};
  float xAccelerate = 0.0f;
  bool hasTouch = false;
  glm::vec3 lastTouchLocation{0.0f};
  float moveOffsetX = 0.0f;
  bool isBend = false;
  float bendRotation = 0.0f;
  float rotation = 0.0f;
  glm::vec3 bendRotatePoint{0.0f};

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
  engine::Handle<engine::GameObject> ndSetting;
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
  bool IsRunning() const { return gameStep == GameStep::Start; }

  // End of the run.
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
  void OnMultiContact(std::int32_t multi) { rewardMulti = multi; }

  // Slicing.
  void SliceFruit(engine::GameObject* fruit);
  void AddSlicedFruitRigidBody(engine::GameObject* slicedFruit, bool left);
  static glm::vec4 GetBombEffectColor(std::int32_t fruitId);
  std::vector<engine::GameObject*> ShatterObject(engine::GameObject* obj, const glm::vec3& worldPos,
                                                 const glm::vec3& worldDir,
                                                 const std::shared_ptr<engine::Material>& crossSectionMaterial);

  // Level and progress.
  float GetLevelProgress() const;
  void UpdateLevelProgress();
  void InitGrids();
  void InitView();

  // Controls of the scene.
  void OnStartClicked();
  void OnSettingClicked();
  void OnBackClicked();
  void OnClearClicked();
  void OnSkinClicked();
  void OnPauseClicked();
  void OnSkipClicked();

  // Event handlers.
  void OnUpdateSkin(const TTEvent& e);
  void OnUpdateDiamonds(const TTEvent& e);
  void OnGameHide(const TTEvent& e);

  // Halves and bursts live this long.
  static constexpr float SLICED_LIFETIME = 3.0f;
  // A cut moved onto a fruit the blade only grazes stays this far inside the skin, so that the
  // smaller half is a slice and not a sliver.
  static constexpr float CUT_INSET = 0.02f;
  static constexpr float WIN_ADS_DELAY = 0.6f;
  static constexpr float WIN_RESULT_DELAY = 0.4f;
  static constexpr float FAIL_RESULT_DELAY = 0.6f;
  static constexpr float START_DRAG_PIXELS = 8.0f;
  static constexpr float STEER_DEAD_PIXELS = 1.0f;
  static constexpr float GOLD_FLIGHT_SECONDS = 0.5f;

 private:
  // The run step; false when a dialog holds the run this frame.
  bool RunStep(float dt);
  // The forward speed this frame: 0 while a bend turns the track under the blade.
  float TurnBend(float dt);
  float SteerLateral(float lat, float dt);
  float ClampToRoad(float lat);
  void SetHeading(float lat);
  void ProcessTouches();
  void ShowSuccessView();
  void ShowFailView();
  void StopCameraFollow();
  engine::Routine DelayShowAds();
  engine::Routine DelayShowWin();
  engine::Routine DelayShowFail();
  void FlyGold(const glm::vec3& goldWorld);
  void PlayBurst(std::int32_t fruitId, const glm::vec3& at);
  void Subscribe();

  bool gravityApplied_ = false;
  engine::Handle<engine::GameObject> failObstacle_;
  TTEventSubscription events_;
};

}  // namespace brevo

#pragma once
// The engine instance: time, scenes, the update lists, routines, the destroy queue, frame systems
// and services. One exists at a time (the app's, or a test's fresh one); Engine::Get() reaches it.
//
// A frame (Tick):
//   input systems -> fixed steps (FixedUpdate, physics; 1/50 s, at most 5 a frame) -> Start of new
//   components -> Update -> routines -> animation systems (tweens) -> LateUpdate -> end of frame
//   (destroy queue, scene loads) -> render systems.
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"

#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

enum class Stage { Input, FixedStep, Animate, EndOfFrame, Render };

// A piece of the engine that runs at a stage of every frame (input, physics, tweens, renderer).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Run(Stage stage, float dt) = 0;
};

// Where a system runs within its stage: lower first; systems of equal order run in the order they
// were added. Those that read what another made this frame say so here rather than relying on
// being created after it.
namespace SystemOrder {
inline constexpr int READ_DEVICES = -20;  // touches and platform messages of this frame
inline constexpr int INTERFACE = -10;     // the interface hit-tests this frame's touches
inline constexpr int DEFAULT = 0;
}  // namespace SystemOrder

// A per-engine service created on first use (Engine::Service<T>()), destroyed with the engine
// after every scene object.
class EngineService {
 public:
  virtual ~EngineService() = default;
  // The app went to the background (true) or came back (false), see Engine::SetInBackground.
  virtual void OnApplicationPause(bool /*paused*/) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* TryGet();

  // Runs one frame; realDt is the elapsed wall (or simulated) time in seconds.
  void Tick(float realDt);

  TimeState& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  // The engine's one random source; --seed fixes it.
  std::mt19937& random() { return random_; }
  void Seed(std::uint32_t seed) { random_.seed(seed); }

  void AddSystem(Stage stage, FrameSystem* system, int order = SystemOrder::DEFAULT);
  void RemoveSystem(FrameSystem* system);

  template <class T>
  T& Service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it == services_.end()) {
      it = services_.emplace(std::type_index(typeid(T)), std::make_unique<T>()).first;
      serviceOrder_.push_back(it->second.get());
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Asks the host to end the program after this frame with the given exit code.
  void RequestQuit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
  }
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }

  // The pause of game time, by reason (see Time::Pause). Takes effect from the next frame.
  void HoldPause(std::string_view reason);
  void ReleasePause(std::string_view reason);
  bool PauseHeldBy(std::string_view reason) const { return pauseReasons_.contains(reason); }
  const std::set<std::string, std::less<>>& pauseReasons() const { return pauseReasons_; }

  // The app goes to the background or comes back, as a phone's platform reports it (on the
  // desktop: its window lost the focus or was minimised). In the background game time stands
  // still (pause reason BACKGROUND_PAUSE), the services hear it first (the sound stops) and then
  // every active component gets OnApplicationPause. Only a change does anything.
  static constexpr const char* BACKGROUND_PAUSE = "background";
  void SetInBackground(bool background);
  bool inBackground() const { return inBackground_; }

  // Platform notices, forwarded to every active component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // All live components of type T in the loaded scenes.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : behaviours_) {
      if (!c) continue;
      if (auto* t = dynamic_cast<T*>(c)) {
        if (includeInactive || IsActive(c)) out.push_back(t);
      }
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : behaviours_) {
      if (!c) continue;
      if (auto* t = dynamic_cast<T*>(c)) {
        if (includeInactive || IsActive(c)) return t;
      }
    }
    return nullptr;
  }

  // Routines.
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component* owner);
  std::size_t routineCount() const { return routines_.size(); }

  // Internals used by GameObject and Component.
  void Register(Component* c);
  void Unregister(Component* c);
  void QueueStart(Component* c);
  void QueueDestroy(Object* obj);
  void DestroyNow(Object* obj);
  bool shuttingDown() const { return shuttingDown_; }

 private:
  static bool IsActive(const Component* c);
  // Raise OnDisable and OnDestroy (children first) and detach from the engine's lists; memory is
  // released by the caller.
  void Teardown(GameObject* go);
  void TeardownComponent(Component* c);
  void RunStarts();
  void RunRoutines();
  void FlushDestroyQueue();
  void RunSystems(Stage stage, float dt);
  void Compact();

  TimeState time_;
  SceneManager scenes_;
  std::mt19937 random_{5489u};
  // 0: every live component (searches, platform notices); 1-3: started components whose
  // FixedUpdate, Update and LateUpdate are still called. A component joins those once it starts
  // (many never do: they wait on inactive objects), and the lists keep the order of making.
  enum ListIndex { ALL = 0, FIXED = 1, UPDATE = 2, LATE = 3, LIST_COUNT = 4 };
  void RunHook(ListIndex list, unsigned hookBit);
  void DropFromList(ListIndex list, Component* c);
  std::vector<Component*> lists_[LIST_COUNT];
  std::size_t holes_[LIST_COUNT] = {0, 0, 0, 0};
  std::vector<Component*>& behaviours_ = lists_[ALL];
  std::vector<Component*> startQueue_;
  // Started this pass, not yet in the frame lists.
  std::vector<Component*> joining_;
  std::uint64_t nextOrder_ = 0;
  void JoinFrameLists();
  // Weak, so that an object freed with its parent before the end of the frame is skipped.
  std::vector<Handle<Object>> destroyQueue_;
  struct RoutineEntry;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutine_ = 1;
  struct SystemEntry {
    Stage stage;
    int order;
    FrameSystem* system;
  };
  std::vector<SystemEntry> systems_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<EngineService*> serviceOrder_;
  float fixedAccumulator_ = 0.0f;
  std::set<std::string, std::less<>> pauseReasons_;
  bool zeroNextDelta_ = false;
  bool inBackground_ = false;
  bool shuttingDown_ = false;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine

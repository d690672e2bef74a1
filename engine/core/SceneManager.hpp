#pragma once
// Scenes by name. A scene is made by a registered builder, or by a scene file that a loader
// (the assets module) knows how to read. Loading replaces the active scene: every object not marked
// to survive scene loads is destroyed, then the new scene is built. Loads take effect at the end of
// the frame in which they were asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct SceneBuilder {
  // Runs on a worker thread during a background load; may read and parse files but must not touch
  // scene objects. Reports its progress from 0 to 1.
  std::function<void(const std::function<void(float)>& progress)> prepare;
  // Runs on the main thread and creates the scene's objects.
  std::function<void(Scene&)> build;
};

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  void RegisterScene(const std::string& name, SceneBuilder builder);
  void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
  // Consulted for names without a builder (scene files); returns false when it has no such scene.
  void SetSceneFileLoader(std::function<bool(const std::string&, SceneBuilder&)> loader);
  bool HasScene(const std::string& name) const;

  // Returns false, with an error logged, when no scene has this name.
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // A background load normally activates on the first frame its worker is done; a run that must
  // be the same every time (headless, recorded, replayed) waits for the worker instead, so the
  // scene comes on the earliest frame it may, however fast the machine is.
  void SetWaitForBackgroundWork(bool wait) { waitForWork_ = wait; }

  Scene& activeScene();
  Scene& persistentScene();
  // Called after each load with the new scene (safe point for housekeeping such as store checkpoints).
  void AddSceneLoadedListener(std::function<void(Scene&)> fn);
  // The scene that the old one is being torn down for, while that happens (its objects' OnDestroy
  // may prepare for it); empty otherwise, at shutdown too.
  const std::string& incomingScene() const { return incoming_; }
  // Every scene loaded so far, in order.
  const std::vector<std::string>& history() const { return history_; }

  // Engine internals.
  void ProcessPendingLoads();
  void DestroyAll();

 private:
  struct Pending;
  bool Resolve(const std::string& name, SceneBuilder& out) const;
  void Activate(const std::string& name, SceneBuilder& builder);

  std::vector<std::pair<std::string, SceneBuilder>> builders_;
  std::function<bool(const std::string&, SceneBuilder&)> fileLoader_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<std::function<void(Scene&)>> loadedListeners_;
  std::vector<std::string> history_;
  bool waitForWork_ = false;
  std::string incoming_;
};

}  // namespace engine

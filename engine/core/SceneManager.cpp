#include "engine/core/SceneManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Threads.hpp"

#include <atomic>
#include <future>

namespace engine {

namespace {

// One pass over a scene's roots. A root's OnDestroy may take a later root with it (a dialog its
// overlay), so the list is held by handle.
void DestroyRoots(Scene& scene) {
  const std::vector<GameObject*> roots = scene.GetRootGameObjects();
  const std::vector<Handle<GameObject>> held(roots.begin(), roots.end());
  for (const Handle<GameObject>& root : held) {
    if (GameObject* go = root.Get()) Engine::Get().DestroyNow(go);
  }
}

}  // namespace

struct SceneManager::Pending {
  std::string name;
  SceneBuilder builder;
  std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  std::shared_ptr<std::atomic<float>> progress = std::make_shared<std::atomic<float>>(0.0f);
  std::future<void> prepared;
  std::int64_t requestedFrame = 0;
};

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  for (auto& p : pending_) {
    if (p->prepared.valid()) p->prepared.wait();
  }
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
  for (auto& [n, b] : builders_) {
    if (n == name) {
      b = std::move(builder);
      return;
    }
  }
  builders_.emplace_back(name, std::move(builder));
}

void SceneManager::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
  RegisterScene(name, SceneBuilder{nullptr, std::move(build)});
}

void SceneManager::SetSceneFileLoader(std::function<bool(const std::string&, SceneBuilder&)> loader) {
  fileLoader_ = std::move(loader);
}

bool SceneManager::Resolve(const std::string& name, SceneBuilder& out) const {
  for (const auto& [n, b] : builders_) {
    if (n == name) {
      out = b;
      return true;
    }
  }
  return fileLoader_ && fileLoader_(name, out);
}

bool SceneManager::HasScene(const std::string& name) const {
  SceneBuilder unused;
  return Resolve(name, unused);
}

bool SceneManager::LoadScene(const std::string& name) {
  auto p = std::make_unique<Pending>();
  if (!Resolve(name, p->builder)) {
    Log::Error("LoadScene: no scene named {}", name);
    return false;
  }
  p->name = name;
  pending_.push_back(std::move(p));
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto p = std::make_unique<Pending>();
  if (!Resolve(name, p->builder)) {
    Log::Error("LoadSceneAsync: no scene named {}", name);
    return nullptr;
  }
  p->name = name;
  p->op = std::make_shared<AsyncOperation>();
  p->requestedFrame = Engine::Get().time().frameCount;
  if (p->builder.prepare) {
    auto progress = p->progress;
    auto prepare = p->builder.prepare;
    auto work = [progress, prepare] {
      prepare([progress](float v) { progress->store(v < 0 ? 0 : (v > 1 ? 1 : v)); });
      progress->store(1.0f);
    };
    if constexpr (WORKER_THREADS) {
      p->prepared = std::async(std::launch::async, work);
    } else {
      work();  // done now; the activation still waits a frame
    }
  } else {
    p->progress->store(1.0f);
  }
  auto op = p->op;
  pending_.push_back(std::move(p));
  return op;
}

void SceneManager::ProcessPendingLoads() {
  const std::int64_t frame = Engine::Get().time().frameCount;
  while (!pending_.empty()) {
    Pending& p = *pending_.front();
    if (p.op) {
      // Activation is held at 0.9 until the background work ends, and always waits for one whole
      // frame after the one in which the load was asked for, so callers see the progress move
      // however fast the worker is.
      p.op->progress_ = 0.9f * p.progress->load();
      if (frame <= p.requestedFrame + 1) return;
      const bool ready = !p.prepared.valid() || waitForWork_ ||
                         p.prepared.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      if (!ready) return;
      if (p.prepared.valid()) p.prepared.get();
    }
    std::unique_ptr<Pending> owned = std::move(pending_.front());
    pending_.erase(pending_.begin());
    Activate(owned->name, owned->builder);
    if (owned->op) {
      owned->op->progress_ = 1.0f;
      owned->op->done_ = true;
    }
  }
}

void SceneManager::Activate(const std::string& name, SceneBuilder& builder) {
  // Objects destroyed while tearing down may create others; a few passes settle it.
  incoming_ = name;
  for (int pass = 0; pass < 8 && active_->rootCount() > 0; ++pass) DestroyRoots(*active_);
  incoming_.clear();
  active_ = std::make_unique<Scene>(name);
  if (builder.build) builder.build(*active_);
  history_.push_back(name);
  Log::Info("scene loaded: {}", name);
  for (size_t i = 0; i < loadedListeners_.size(); ++i) loadedListeners_[i](*active_);
}

Scene& SceneManager::activeScene() { return *active_; }
Scene& SceneManager::persistentScene() { return *persistent_; }

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> fn) { loadedListeners_.push_back(std::move(fn)); }

void SceneManager::DestroyAll() {
  for (int pass = 0; pass < 8 && (active_->rootCount() > 0 || persistent_->rootCount() > 0); ++pass) {
    DestroyRoots(*active_);
    DestroyRoots(*persistent_);
  }
}

}  // namespace engine

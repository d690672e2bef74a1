#include "engine/core/Engine.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <exception>
#include <iterator>

namespace engine {
namespace {
Engine* current = nullptr;
}

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error("routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

struct Engine::RoutineEntry {
  RoutineId id = 0;
  Handle<Component> owner;
  Routine routine;
  float remaining = 0.0f;
  std::int64_t armedFrame = 0;
  bool running = false;
  bool cancelled = false;
};

Engine::Engine() {
  if (current) Log::Warn("a second engine was created; the newest one is current");
  current = this;
}

Engine::~Engine() {
  shuttingDown_ = true;
  scenes_.DestroyAll();
  destroyQueue_.clear();
  routines_.clear();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    for (auto& [type, svc] : services_) {
      if (svc.get() == *it) {
        svc.reset();
        break;
      }
    }
  }
  services_.clear();
  if (current == this) current = nullptr;
}

Engine& Engine::Get() {
  if (!current) {
    Log::Error("no engine exists");
    std::terminate();
  }
  return *current;
}

Engine* Engine::TryGet() { return current; }

bool Engine::IsActive(const Component* c) { return c->isActiveAndEnabled(); }

void Engine::AddSystem(Stage stage, FrameSystem* system, int order) {
  const auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                                   [](int o, const SystemEntry& e) { return o < e.order; });
  systems_.insert(at, SystemEntry{stage, order, system});
}

void Engine::RemoveSystem(FrameSystem* system) {
  std::erase_if(systems_, [system](const SystemEntry& e) { return e.system == system; });
}

void Engine::RunSystems(Stage stage, float dt) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].stage == stage) systems_[i].system->Run(stage, dt);
  }
}

void Engine::Register(Component* c) {
  c->order_ = nextOrder_++;
  c->slot_[ALL] = behaviours_.size();
  behaviours_.push_back(c);
}

void Engine::JoinFrameLists() {
  std::erase(joining_, nullptr);
  if (joining_.empty()) return;
  const auto earlier = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  std::sort(joining_.begin(), joining_.end(), earlier);
  std::vector<Component*> merged;
  for (int l = FIXED; l < LIST_COUNT; ++l) {
    std::vector<Component*>& list = lists_[l];
    merged.clear();
    merged.reserve(list.size() + joining_.size());
    std::erase(list, nullptr);  // the list is rebuilt anyway: its holes go with it
    std::merge(list.begin(), list.end(), joining_.begin(), joining_.end(), std::back_inserter(merged), earlier);
    for (std::size_t i = 0; i < merged.size(); ++i) merged[i]->slot_[l] = i;
    list.swap(merged);
    holes_[l] = 0;
  }
  joining_.clear();
}

void Engine::DropFromList(ListIndex list, Component* c) {
  const size_t slot = c->slot_[list];
  if (slot < lists_[list].size() && lists_[list][slot] == c) {
    lists_[list][slot] = nullptr;
    ++holes_[list];
  }
  c->slot_[list] = static_cast<size_t>(-1);
}

void Engine::Unregister(Component* c) {
  for (int l = 0; l < LIST_COUNT; ++l) DropFromList(static_cast<ListIndex>(l), c);
  std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
  std::replace(joining_.begin(), joining_.end(), c, static_cast<Component*>(nullptr));
}

void Engine::Compact() {
  for (int l = 0; l < LIST_COUNT; ++l) {
    auto& list = lists_[l];
    if (holes_[l] == 0 || holes_[l] * 4 < list.size()) continue;
    size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->slot_[l] = out;
      list[out++] = c;
    }
    list.resize(out);
    holes_[l] = 0;
  }
}

void Engine::RunHook(ListIndex list, unsigned hookBit) {
  auto& items = lists_[list];
  const size_t n = items.size();  // components added during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!c || !c->started_ || !c->enabled_ || !c->objectActive_) continue;
    switch (list) {
      case FIXED: c->FixedUpdate(); break;
      case UPDATE: c->Update(); break;
      default: c->LateUpdate(); break;
    }
    // The hook may have destroyed the component; its slot is then already empty.
    if (items[i] == c && (c->unusedHooks_ & hookBit)) DropFromList(list, c);
  }
}

void Engine::QueueStart(Component* c) { startQueue_.push_back(c); }

void Engine::RunStarts() {
  // Starts may add components (and so more starts); those run in this pass too.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    joining_.push_back(c);
    c->Start();
  }
  startQueue_.clear();
  JoinFrameLists();
}

void Engine::Tick(float realDt) {
  TimeState& t = time_;
  float dt = realDt < 0 ? 0 : std::min(realDt, t.maximumDeltaTime);
  if (zeroNextDelta_) {
    dt = 0;
    zeroNextDelta_ = false;
  }
  // Sampled once, so that every stage of a frame agrees on it.
  t.paused = !pauseReasons_.empty();
  t.unscaledDeltaTime = dt;
  t.deltaTime = t.paused ? 0.0f : dt * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += dt;
  ++t.frameCount;

  RunSystems(Stage::Input, t.deltaTime);

  fixedAccumulator_ += t.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-6f >= t.fixedDeltaTime && steps < 5) {
    t.inFixedStep = true;
    RunHook(FIXED, Component::HOOK_FIXED);
    RunSystems(Stage::FixedStep, t.fixedDeltaTime);
    t.inFixedStep = false;
    fixedAccumulator_ -= t.fixedDeltaTime;
    ++steps;
  }
  if (steps == 5) fixedAccumulator_ = std::min(fixedAccumulator_, t.fixedDeltaTime);

  RunStarts();
  RunHook(UPDATE, Component::HOOK_UPDATE);
  RunRoutines();
  RunSystems(Stage::Animate, t.deltaTime);
  RunHook(LATE, Component::HOOK_LATE);
  FlushDestroyQueue();
  scenes_.ProcessPendingLoads();
  RunSystems(Stage::EndOfFrame, t.deltaTime);
  Compact();
  RunSystems(Stage::Render, t.deltaTime);
}

// --- routines ---------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  if (!owner || !routine.valid()) {
    Log::Error("StartCoroutine without an owner or a routine");
    return 0;
  }
  if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Log::Warn("StartCoroutine refused: {} is inactive", owner->ToString());
    return 0;
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutine_++;
  e->owner = owner;
  e->routine = std::move(routine);
  e->armedFrame = time_.frameCount;
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  raw->running = true;
  raw->routine.Resume();
  raw->running = false;
  // The entry may have moved in the vector, but the pointee is stable.
  if (raw->cancelled || raw->routine.done()) {
    raw->cancelled = true;  // swept by the next routine pass
    return raw->id;
  }
  RoutineWait& w = raw->routine.wait();
  raw->remaining = w.seconds;
  return raw->id;
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& e : routines_) {
    if (e && e->id == id) e->cancelled = true;
  }
}

void Engine::StopRoutines(const Component* owner) {
  for (auto& e : routines_) {
    if (e && e->owner.Get() == owner) e->cancelled = true;
  }
}

void Engine::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->cancelled) continue;
    Component* owner = e->owner.Get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      e->cancelled = true;
      continue;
    }
    if (e->armedFrame == time_.frameCount) continue;  // waits count from the frame after they began
    RoutineWait& w = e->routine.wait();
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::Frame: ready = true; break;
      case RoutineWait::Kind::Seconds:
        e->remaining -= time_.deltaTime;
        ready = e->remaining <= 1e-6f;
        break;
      case RoutineWait::Kind::RealSeconds:
        e->remaining -= time_.unscaledDeltaTime;
        ready = e->remaining <= 1e-6f;
        break;
      case RoutineWait::Kind::Until: ready = !w.until || w.until(); break;
    }
    if (!ready) continue;
    e->running = true;
    e->routine.Resume();
    e->running = false;
    if (e->routine.done()) {
      e->cancelled = true;
    } else {
      e->remaining = e->routine.wait().seconds;
      e->armedFrame = time_.frameCount;
    }
  }
  std::erase_if(routines_, [](const auto& p) { return p->cancelled && !p->running; });
}

// --- destruction --------------------------------------------------------------------------------

void Engine::QueueDestroy(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
  }
  destroyQueue_.emplace_back(obj);
}

void Engine::TeardownComponent(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  c->SetActiveState(false);
  if (c->awoken_) c->OnDestroy();
  StopRoutines(c);
  Unregister(c);
}

void Engine::Teardown(GameObject* go) {
  go->tearingDown_ = true;
  go->pendingDestroy_ = true;
  for (size_t i = 0; i < go->children_.size(); ++i) Teardown(go->children_[i].get());
  for (size_t i = 0; i < go->components_.size(); ++i) TeardownComponent(go->components_[i].get());
}

void Engine::DestroyNow(Object* obj) {
  if (auto* c = dynamic_cast<Component*>(obj)) {
    GameObject* owner = c->gameObject();
    TeardownComponent(c);
    if (owner && !owner->tearingDown_) {
      std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
    }
    return;
  }
  auto* go = dynamic_cast<GameObject*>(obj);
  if (!go || go->tearingDown_) return;
  Teardown(go);
  // OnDestroy handlers may have destroyed this object's owner already; only free what is still ours.
  std::unique_ptr<GameObject> owned = go->Detach();
  owned.reset();
}

void Engine::FlushDestroyQueue() {
  // Destroying may queue more; components queued alone are removed from their objects here.
  for (size_t guard = 0; guard < 8 && !destroyQueue_.empty(); ++guard) {
    std::vector<Handle<Object>> batch;
    batch.swap(destroyQueue_);
    for (auto& h : batch) {
      if (Object* o = h.Get()) DestroyNow(o);
    }
  }
}

void Engine::HoldPause(std::string_view reason) {
  if (pauseReasons_.emplace(reason).second) Log::Info("game time paused: {}", reason);
}

void Engine::ReleasePause(std::string_view reason) {
  const auto it = pauseReasons_.find(reason);
  if (it == pauseReasons_.end()) return;
  pauseReasons_.erase(it);
  Log::Info("game time pause released: {}", reason);
  // Whatever the host's clock did meanwhile, the first running frame starts from where time stood.
  if (pauseReasons_.empty()) zeroNextDelta_ = true;
}

void Engine::SetInBackground(bool background) {
  if (background == inBackground_) return;
  inBackground_ = background;
  Log::Info("the app goes to the {}", background ? "background" : "foreground");
  if (background) {
    HoldPause(BACKGROUND_PAUSE);
  } else {
    ReleasePause(BACKGROUND_PAUSE);
  }
  // A copy: a service may ask for another one while it hears this.
  const std::vector<EngineService*> services = serviceOrder_;
  for (EngineService* service : services) service->OnApplicationPause(background);
  SendApplicationPause(background);
}

void Engine::SendApplicationPause(bool paused) {
  if (!paused) zeroNextDelta_ = true;
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

void Engine::SendApplicationFocus(bool focused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
  }
}

void Engine::SendApplicationQuit() {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->isActiveAndEnabled()) c->OnApplicationQuit();
  }
}

}  // namespace engine

/*
 * Keeps the tree of scene objects and passes active state down it. One unique_ptr owns each linked
 * object, in its parent's children_ or in a scene's roots_, while parent_ and scene_ are plain
 * back links; a move therefore detaches from one list, updates the links and pushes into another.
 * activeInHierarchy_ caches the object's own flag combined with its parent's, and a change to it
 * is told to the components before the children. The searches walk the same tree from the roots.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  // The constructor is private, so std::make_unique could not call it.
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  if (parent) {
    GameObject* p = parent->gameObject();
    go->parent_ = p;
    go->activeInHierarchy_ = p->activeInHierarchy_;
    p->children_.push_back(std::move(owned));
  } else {
    Scene& scene = Engine::Get().scenes().activeScene();
    go->scene_ = &scene;
    scene.roots_.push_back(std::move(owned));
  }
  return go;
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

// On an inactive object Awake is put off until NotifyComponents sees the first activation.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->objectActive_ = activeInHierarchy_;
  components_.push_back(std::move(c));
  Engine::Get().Register(raw);
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may disable or destroy the component or deactivate the object, so all three are tested
    // after it.
    if (!raw->destroying_ && raw->enabled_ && activeInHierarchy_) {
      raw->SetActiveState(true);
      Engine::Get().QueueStart(raw);
    }
  }
  return raw;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Descendants depend on this object only through the cached value, so an unchanged value ends the
// descent. Under an inactive parent, SetActive(true) sets activeSelf_, but false && true is still
// false and nothing is notified.
void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  NotifyComponents(now);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now);
}

void GameObject::NotifyComponents(bool nowActive) {
  Engine& engine = Engine::Get();
  // Indexed because Awake may attach components and reallocate the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    c->objectActive_ = nowActive;
    if (c->destroying_) continue;
    if (nowActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && activeInHierarchy_ && !c->destroying_) {
        c->SetActiveState(true);
        if (!c->started_) engine.QueueStart(c);
      }
    } else {
      c->SetActiveState(false);
      engine.StopRoutines(c);
    }
  }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
  if (parent_) return parent_->children_;
  return scene_->roots_;
}

// The caller takes ownership and must fix parent_ and scene_; dropping the result deletes the
// object. The object must be in its Siblings() list.
std::unique_ptr<GameObject> GameObject::Detach() {
  auto& list = Siblings();
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  // Moved out first, so that erase destroys an empty pointer and not this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  return self;
}

void GameObject::Reparent(GameObject* newParent) {
  if (newParent == parent_) return;
  // With A over B over C, moving A under C climbs C, B, A and is refused; otherwise the three
  // would own each other in a ring.
  for (GameObject* g = newParent; g; g = g->parent_) {
    if (g == this) {
      Log::Error("SetParent refused: {} would become its own ancestor", name_);
      return;
    }
  }
  // Read before parent_ changes, since a child's own scene_ is null and only its old root knows
  // the scene.
  Scene* oldScene = scene();
  std::unique_ptr<GameObject> self = Detach();
  if (newParent) {
    parent_ = newParent;
    scene_ = nullptr;
    newParent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    scene_ = oldScene;
    oldScene->roots_.push_back(std::move(self));
  }
  transform_.MarkWorldStale();
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int GameObject::SiblingIndex() const {
  auto& list = const_cast<GameObject*>(this)->Siblings();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void GameObject::MoveToSiblingIndex(int index) {
  auto& list = Siblings();
  const int from = SiblingIndex();
  // The target is the final position: moving A to 2 in A B C D erases it, leaving B C D, and
  // inserts at 2 for B C A D. An index of 9 clamps to 3.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to || from < 0) return;
  std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

namespace {

// Visits parents before children. An inactive, hidden or dying object hides its whole subtree;
// true from visit ends the entire walk.
template <class Visit>
bool WalkActive(GameObject* g, const Visit& visit) {
  if (!g->activeInHierarchy() || g->hidden() || g->isBeingDestroyed()) return false;
  if (visit(g)) return true;
  for (const auto& c : g->children()) {
    if (WalkActive(c.get(), visit)) return true;
  }
  return false;
}

template <class Visit>
void WalkLoaded(const Visit& visit) {
  SceneManager& sm = Engine::Get().scenes();
  for (Scene* s : {&sm.activeScene(), &sm.persistentScene()}) {
    for (GameObject* root : s->GetRootGameObjects()) {
      if (WalkActive(root, visit)) return;
    }
  }
}

}  // namespace

// The part before the first slash may match at any depth, and the rest goes to Transform::Find:
// "A/B/C" looks for A, then "B/C" below it. If that fails, the walk goes on to the next object
// named A.
GameObject* GameObject::Find(std::string_view name) {
  const size_t slash = name.find('/');
  GameObject* found = nullptr;
  const std::string_view first = name.substr(0, slash);
  WalkLoaded([&](GameObject* g) {
    if (g->name() != first) return false;
    if (slash == std::string_view::npos) {
      found = g;
      return true;
    }
    Transform* t = g->transform()->Find(name.substr(slash + 1));
    if (t && t->gameObject()->activeInHierarchy()) {
      found = t->gameObject();
      return true;
    }
    return false;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  WalkLoaded([&](GameObject* g) {
    if (g->tag() != tag) return false;
    found = g;
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  WalkLoaded([&](GameObject* g) {
    if (g->tag() == tag) out.push_back(g);
    return false;
  });
  return out;
}

void Destroy(Object* obj) {
  if (obj) Engine::Get().QueueDestroy(obj);
}

void DestroyImmediate(Object* obj) {
  if (obj) Engine::Get().DestroyNow(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj->transform()->root()->gameObject();
  Scene& persistent = Engine::Get().scenes().persistentScene();
  if (root->scene() == &persistent) return;
  std::unique_ptr<GameObject> owned = root->Detach();
  // Descendants need no update, because they find their scene through the root.
  root->scene_ = &persistent;
  persistent.roots_.push_back(std::move(owned));
}

}  // namespace engine

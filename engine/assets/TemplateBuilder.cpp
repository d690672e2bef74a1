#include "engine/assets/TemplateBuilder.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/assets/TemplateCache.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t MAX_NESTING = 16;
constexpr int LAYER_COUNT = 32;

std::function<int(std::string_view)>& LayerResolver() {
  static std::function<int(std::string_view)> resolver;
  return resolver;
}

bool IsComment(std::string_view key) { return key.rfind("//", 0) == 0; }

// An unnamed template root takes the last part of its path ("Brevo/Prefabs/Levels/Level 3" -> "Level 3").
std::string DefaultRootName(const std::string& templatePath) {
  const std::size_t slash = templatePath.rfind('/');
  return slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
}

std::string Excerpt(const Json& value) {
  std::string text = value.dump();
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

std::string Join(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

}  // namespace

TemplateBuilder::TemplateBuilder(std::string topPath) : ctx_(std::move(topPath)) {}

void TemplateBuilder::SetLayerResolver(std::function<int(std::string_view)> resolver) {
  LayerResolver() = std::move(resolver);
}

void TemplateBuilder::At(const ReferenceScope* scope, const std::string& objectPath) {
  ctx_.SetScope(scope);
  ctx_.SetObject(objectPath);
  ctx_.ClearField();
}

GameObject* TemplateBuilder::Instantiate(const Json& doc, Transform* parent) {
  ReferenceScope& scope = scopes_.emplace_back();
  scope.templatePath = ctx_.topPath();
  if (!doc.is_object()) {
    At(&scope, "");
    ctx_.Error("a template must be a JSON object");
    return nullptr;
  }
  nesting_.push_back(ctx_.topPath());
  GameObject* root = CreateNode(doc, parent, scope, "", true);
  nesting_.pop_back();
  if (!root) return nullptr;
  return Finish({root}) ? root : nullptr;
}

bool TemplateBuilder::BuildScene(const Json& doc) {
  ReferenceScope& scope = scopes_.emplace_back();
  scope.templatePath = ctx_.topPath();
  At(&scope, "");
  const Json* objects = &doc;
  if (doc.is_object()) {
    for (const auto& [key, value] : doc.items()) {
      if (key != "objects" && !IsComment(key)) ctx_.Error("unknown key \"" + key + "\" in a scene file");
    }
    auto it = doc.find("objects");
    objects = it == doc.end() ? nullptr : &*it;
  }
  if (!objects || !objects->is_array()) {
    ctx_.Error("a scene file is a list of objects, or an object with an \"objects\" list");
    return false;
  }
  nesting_.push_back(ctx_.topPath());
  for (const Json& node : *objects) {
    if (GameObject* go = CreateNode(node, nullptr, scope, "", false)) scope.roots.push_back(go);
  }
  nesting_.pop_back();
  return Finish(scope.roots);
}

bool TemplateBuilder::Finish(const std::vector<GameObject*>& roots) {
  std::vector<bool> wanted;
  for (GameObject* r : roots) {
    wanted.push_back(r->activeSelf());
    r->SetActive(false);
  }
  AddComponents();
  ApplyFields();
  if (ctx_.failed()) {
    Log::Error("template {}: not instantiated ({} error(s))", ctx_.topPath(), ctx_.errors());
    for (GameObject* r : roots) DestroyImmediate(r);
    return false;
  }
  for (std::size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(wanted[i]);
  return true;
}

GameObject* TemplateBuilder::CreateNode(const Json& node, Transform* parent, ReferenceScope& scope,
                                        const std::string& parentPath, bool isScopeRoot) {
  At(&scope, parentPath);
  if (!node.is_object()) {
    ctx_.Error("an object entry must be a JSON object, got " + Excerpt(node));
    return nullptr;
  }
  GameObject* go = nullptr;
  auto ref = node.find("template");
  if (ref != node.end()) {
    go = CreateNested(*ref, parent, scope, parentPath);
    if (!go) return nullptr;
  } else {
    go = GameObject::Create(isScopeRoot ? DefaultRootName(scope.templatePath) : "GameObject", parent);
  }
  if (isScopeRoot) scope.root = go;
  // Named first, so that errors in the other keys carry the object's own path.
  if (auto name = node.find("name"); name != node.end() && name->is_string()) go->SetName(name->get<std::string>());
  At(&scope, Join(parentPath, go->name()));
  ApplyObjectKeys(go, node);
  // The path from the scope's root, as references write it; the root itself is named by its name.
  const std::string path = Join(parentPath, go->name());
  if (auto it = node.find("components"); it != node.end()) QueueComponents(go, *it, scope, path);
  if (auto it = node.find("children"); it != node.end()) CreateChildren(go, *it, scope, path);
  return go;
}

GameObject* TemplateBuilder::CreateNested(const Json& ref, Transform* parent, const ReferenceScope& outer,
                                          const std::string& where) {
  At(&outer, where);
  if (!ref.is_string()) {
    ctx_.Error("\"template\" must be a template path, got " + Excerpt(ref));
    return nullptr;
  }
  const std::string path = ref.get<std::string>();
  if (std::find(nesting_.begin(), nesting_.end(), path) != nesting_.end()) {
    ctx_.Error("template " + path + " includes itself");
    return nullptr;
  }
  if (nesting_.size() >= MAX_NESTING) {
    ctx_.Error("templates nested deeper than " + std::to_string(MAX_NESTING) + " at " + path);
    return nullptr;
  }
  auto doc = TemplateCache::Get(path);
  if (!doc) {
    ctx_.Error("nested template " + path + " could not be loaded");
    return nullptr;
  }
  if (!doc->is_object()) {
    ctx_.Error("nested template " + path + " is not a JSON object");
    return nullptr;
  }
  held_.push_back(doc);
  ReferenceScope& scope = scopes_.emplace_back();
  scope.templatePath = path;
  nesting_.push_back(path);
  GameObject* go = CreateNode(*doc, parent, scope, "", true);
  nesting_.pop_back();
  return go;
}

void TemplateBuilder::ApplyObjectKeys(GameObject* go, const Json& node) {
  for (const auto& [key, value] : node.items()) {
    if (key == "template" || key == "components" || key == "children" || IsComment(key)) continue;
    if (key == "name") {
      if (value.is_string()) {
        go->SetName(value.get<std::string>());
      } else {
        ctx_.Error("\"name\" must be a string, got " + Excerpt(value));
      }
    } else if (key == "tag") {
      if (value.is_string()) {
        go->SetTag(value.get<std::string>());
      } else {
        ctx_.Error("\"tag\" must be a string, got " + Excerpt(value));
      }
    } else if (key == "active") {
      if (value.is_boolean()) {
        go->SetActive(value.get<bool>());
      } else {
        ctx_.Error("\"active\" must be true or false, got " + Excerpt(value));
      }
    } else if (key == "layer") {
      ApplyLayer(go, value);
    } else if (key == "transform") {
      ApplyTransform(go, value);
    } else {
      ctx_.Error("unknown key \"" + key + "\"");
    }
  }
}

void TemplateBuilder::ApplyLayer(GameObject* go, const Json& value) {
  ctx_.SetField("", "layer");
  int layer = -1;
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    layer = n >= 0 && n < LAYER_COUNT ? static_cast<int>(n) : -1;
    if (layer < 0) ctx_.Error("layer " + value.dump() + " is not between 0 and 31");
  } else if (value.is_string()) {
    const std::string name = value.get<std::string>();
    if (LayerResolver()) layer = LayerResolver()(name);
    if (layer < 0 || layer >= LAYER_COUNT) {
      layer = -1;
      ctx_.Error("unknown layer name \"" + name + "\"");
    }
  } else {
    ctx_.Error("expected a layer number or name, got " + Excerpt(value));
  }
  if (layer >= 0) go->SetLayer(layer);
  ctx_.ClearField();
}

void TemplateBuilder::ApplyTransform(GameObject* go, const Json& value) {
  if (!value.is_object()) {
    ctx_.SetField("", "transform");
    ctx_.Error("expected an object with position, rotation and scale, got " + Excerpt(value));
    ctx_.ClearField();
    return;
  }
  Transform* t = go->transform();
  for (const auto& [key, v] : value.items()) {
    if (IsComment(key)) continue;
    ctx_.SetField("", "transform." + key);
    glm::vec3 vec{0.0f};
    if (key == "position") {
      if (ReadField(v, vec, ctx_)) t->SetLocalPosition(vec);
    } else if (key == "rotation") {
      if (ReadField(v, vec, ctx_)) t->SetLocalEulerAngles(vec);
    } else if (key == "scale") {
      // A single number is a uniform scale.
      float uniform = 1.0f;
      if (v.is_number() && ReadField(v, uniform, ctx_)) {
        t->SetLocalScale(glm::vec3(uniform));
      } else if (!v.is_number() && ReadField(v, vec, ctx_)) {
        t->SetLocalScale(vec);
      }
    } else {
      ctx_.Error("unknown transform key (position, rotation and scale are known)");
    }
  }
  ctx_.ClearField();
}

void TemplateBuilder::QueueComponents(GameObject* go, const Json& list, const ReferenceScope& scope,
                                      const std::string& path) {
  if (!list.is_array()) {
    ctx_.Error("\"components\" must be a list, got " + Excerpt(list));
    return;
  }
  for (const Json& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      ctx_.Error("a component entry needs a \"type\" name, got " + Excerpt(entry));
      continue;
    }
    pending_.push_back(Pending{go, &entry, &scope, path, nullptr, nullptr});
  }
}

void TemplateBuilder::CreateChildren(GameObject* go, const Json& list, ReferenceScope& scope, const std::string& path) {
  if (!list.is_array()) {
    ctx_.Error("\"children\" must be a list, got " + Excerpt(list));
    return;
  }
  for (const Json& child : list) CreateNode(child, go->transform(), scope, path, false);
}

void TemplateBuilder::AddComponents() {
  for (Pending& p : pending_) {
    At(p.scope, p.objectPath);
    const std::string& name = (*p.entry)["type"].get_ref<const std::string&>();
    p.type = ComponentRegistry::Find(name);
    if (!p.type) {
      ctx_.Error("unknown component type \"" + name + "\"");
      continue;
    }
    std::unique_ptr<Component> made = p.type->create();
    p.made = p.owner->AddComponent(std::move(made));
  }
}

void TemplateBuilder::ApplyFields() {
  for (Pending& p : pending_) {
    if (p.made) ApplyEntry(p);
  }
}

// A field setter that throws (a library call inside a custom field) is reported like a bad value.
bool TemplateBuilder::Run(const std::function<bool()>& step) {
  const int before = ctx_.errors();
  bool ok = false;
  try {
    ok = step();
  } catch (const std::exception& e) {
    ctx_.Error(std::string("rejected: ") + e.what());
    return false;
  }
  if (!ok && ctx_.errors() == before) ctx_.Error("value rejected");
  return ok;
}

void TemplateBuilder::ApplyEntry(Pending& p) {
  At(p.scope, p.objectPath);
  Component& c = *p.made;
  for (const auto& [key, value] : p.entry->items()) {
    if (key == "type" || IsComment(key)) continue;
    ctx_.SetField(p.type->name, key);
    if (key == "enabled") {
      bool on = true;
      if (ReadField(value, on, ctx_)) c.SetEnabled(on);
    } else if (const FieldApply* field = p.type->FindField(key)) {
      Run([&, &value = value] { return (*field)(c, value, ctx_); });
    } else if (!p.type->TakesKey(key)) {
      ctx_.Error("unknown field");
    }
  }
  for (const FieldApply& apply : p.type->applies) {
    ctx_.SetField(p.type->name, "");
    Run([&] { return apply(c, *p.entry, ctx_); });
  }
  ctx_.ClearField();
}

}  // namespace engine

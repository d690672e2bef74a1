#pragma once
// Builds scene objects from template JSON (object templates and scene files share the format; see
// assets/README.md). The build runs in phases so that every component sees a finished object in
// Awake:
//   1. create every object (nested templates included) under a root that is made inactive;
//   2. add every component (none is awake yet, the hierarchy being inactive);
//   3. set fields, now that every object a reference can name exists;
//   4. activate the roots that should be active, which raises Awake and OnEnable.
// Any error is logged with the template path, the object and the field; the build goes on to report
// the remaining errors, then destroys what it made.
#include "engine/assets/FieldContext.hpp"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;
struct ComponentTypeInfo;

class TemplateBuilder {
 public:
  // topPath names the template or scene file in error lines.
  explicit TemplateBuilder(std::string topPath);

  // The root of the template's hierarchy under parent (nullptr: in the active scene), or nullptr.
  GameObject* Instantiate(const nlohmann::ordered_json& doc, Transform* parent);
  // A scene file's root objects in the active scene; false, with nothing left behind, on error.
  bool BuildScene(const nlohmann::ordered_json& doc);

  // Lets "layer": "Name" be written in templates (the physics module knows the names). The function
  // returns the layer number, or -1 for an unknown name.
  static void SetLayerResolver(std::function<int(std::string_view)> resolver);

 private:
  struct Pending {
    GameObject* owner = nullptr;
    const nlohmann::ordered_json* entry = nullptr;
    const ReferenceScope* scope = nullptr;
    std::string objectPath;
    const ComponentTypeInfo* type = nullptr;
    Component* made = nullptr;
  };

  GameObject* CreateNode(const nlohmann::ordered_json& node, Transform* parent, ReferenceScope& scope,
                         const std::string& parentPath, bool isScopeRoot);
  GameObject* CreateNested(const nlohmann::ordered_json& ref, Transform* parent, const ReferenceScope& outer,
                           const std::string& where);
  void ApplyObjectKeys(GameObject* go, const nlohmann::ordered_json& node);
  void ApplyLayer(GameObject* go, const nlohmann::ordered_json& value);
  void ApplyTransform(GameObject* go, const nlohmann::ordered_json& value);
  void QueueComponents(GameObject* go, const nlohmann::ordered_json& list, const ReferenceScope& scope,
                       const std::string& path);
  void CreateChildren(GameObject* go, const nlohmann::ordered_json& list, ReferenceScope& scope,
                      const std::string& path);
  void AddComponents();
  void ApplyFields();
  void ApplyEntry(Pending& p);
  bool Run(const std::function<bool()>& step);
  void At(const ReferenceScope* scope, const std::string& objectPath);
  // Deactivates the made roots, runs phases 2 and 3, then activates or destroys.
  bool Finish(const std::vector<GameObject*>& roots);

  FieldContext ctx_;
  std::deque<ReferenceScope> scopes_;  // stable addresses: pending components point at them
  std::vector<Pending> pending_;
  std::vector<std::shared_ptr<const nlohmann::ordered_json>> held_;  // nested templates in use
  std::vector<std::string> nesting_;                                  // for cycle detection
};

}  // namespace engine

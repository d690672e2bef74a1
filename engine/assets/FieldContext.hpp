#pragma once
// What a field reader needs besides the value: where the value sits (for error lines a designer can
// act on) and how to find the objects that "@Path" references name.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;

// The objects a reference may name. A template has one root ("@" is the root, "@A/B" a descendant);
// a scene file has several, and "@A/B" starts at the root object named A.
struct ReferenceScope {
  std::string templatePath;
  GameObject* root = nullptr;
  std::vector<GameObject*> roots;
};

class FieldContext {
 public:
  explicit FieldContext(std::string topPath) : topPath_(std::move(topPath)) {}

  // Where the next values come from: the scope of references, the object (path from its template
  // root), the component type and the field.
  void SetScope(const ReferenceScope* scope) { scope_ = scope; }
  void SetObject(std::string objectPath) { object_ = std::move(objectPath); }
  void SetField(std::string component, std::string field) {
    component_ = std::move(component);
    field_ = std::move(field);
  }
  void ClearField() { SetField("", ""); }

  // Logs "template <path>: <object> <Component>.<field>: <message>" and marks the build failed.
  void Error(std::string_view message);
  bool failed() const { return errors_ > 0; }
  int errors() const { return errors_; }
  const std::string& topPath() const { return topPath_; }

  // Resolves a reference value ("@", "@Child", "@Panel/Claim/Label"). JSON null is no reference and
  // yields nullptr with ok set; anything unresolvable is reported and yields nullptr with ok unset.
  GameObject* ResolveObject(const nlohmann::ordered_json& value, bool& ok);

  // Element indices of list fields appear in error lines as "field[2]".
  class IndexScope {
   public:
    IndexScope(FieldContext& ctx, std::size_t index);
    ~IndexScope();
    IndexScope(const IndexScope&) = delete;
    IndexScope& operator=(const IndexScope&) = delete;

   private:
    FieldContext& ctx_;
    std::size_t saved_;
  };

 private:
  std::string Location() const;

  std::string topPath_;
  const ReferenceScope* scope_ = nullptr;
  std::string object_;
  std::string component_;
  std::string field_;
  std::string indices_;
  int errors_ = 0;
};

// The name a component type is known by in templates (its registered name, else its C++ name).
std::string ComponentLabel(const std::type_info& type);

}  // namespace engine

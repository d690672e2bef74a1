#include "engine/assets/FieldContext.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

FieldContext::IndexScope::IndexScope(FieldContext& ctx, std::size_t index) : ctx_(ctx), saved_(ctx.indices_.size()) {
  ctx_.indices_ += "[" + std::to_string(index) + "]";
}

FieldContext::IndexScope::~IndexScope() { ctx_.indices_.resize(saved_); }

std::string FieldContext::Location() const {
  std::string where;
  if (scope_ && !scope_->templatePath.empty() && scope_->templatePath != topPath_) {
    where += "(in " + scope_->templatePath + ") ";
  }
  where += object_.empty() ? std::string("<root>") : object_;
  if (!component_.empty() || !field_.empty()) {
    where += " ";
    if (!component_.empty()) where += component_;
    if (!component_.empty() && !field_.empty()) where += ".";
    where += field_ + indices_;
  }
  return where;
}

void FieldContext::Error(std::string_view message) {
  ++errors_;
  Log::Error("template {}: {}: {}", topPath_, Location(), message);
}

GameObject* FieldContext::ResolveObject(const nlohmann::ordered_json& value, bool& ok) {
  ok = false;
  if (value.is_null()) {
    ok = true;
    return nullptr;
  }
  if (!value.is_string() || value.get_ref<const std::string&>().rfind('@', 0) != 0) {
    Error("expected a reference such as \"@Child/Name\", got " + value.dump());
    return nullptr;
  }
  const std::string& text = value.get_ref<const std::string&>();
  std::string_view path = std::string_view(text).substr(1);
  if (!scope_) {
    Error("reference " + text + " used where no objects can be named");
    return nullptr;
  }
  GameObject* found = nullptr;
  if (scope_->root) {
    if (path.empty()) {
      found = scope_->root;
    } else if (Transform* t = scope_->root->transform()->Find(path)) {
      found = t->gameObject();
    }
  } else {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* r : scope_->roots) {
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) {
        found = r;
      } else if (Transform* t = r->transform()->Find(path.substr(slash + 1))) {
        found = t->gameObject();
      }
      if (found) break;
    }
  }
  if (!found) {
    Error("no object at " + text);
    return nullptr;
  }
  ok = true;
  return found;
}

}  // namespace engine

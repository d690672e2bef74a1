#include "engine/assets/ComponentRegistry.hpp"

#include "engine/core/Log.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

std::vector<std::unique_ptr<ComponentTypeInfo>>& Types() {
  static std::vector<std::unique_ptr<ComponentTypeInfo>> types;
  return types;
}

std::string Demangled(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : type.name();
  std::free(raw);
  const std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

const FieldApply* ComponentTypeInfo::FindField(std::string_view field) const {
  for (const auto& [n, f] : fields) {
    if (n == field) return &f;
  }
  return nullptr;
}

bool ComponentTypeInfo::TakesKey(std::string_view key) const {
  return FindField(key) || std::find(applyKeys.begin(), applyKeys.end(), key) != applyKeys.end();
}

void ComponentTypeInfo::SetField(std::string field, FieldApply apply) {
  for (auto& [n, f] : fields) {
    if (n == field) {
      f = std::move(apply);
      return;
    }
  }
  fields.emplace_back(std::move(field), std::move(apply));
}

ComponentTypeInfo& ComponentRegistry::Add(std::string name, std::type_index type,
                                          std::function<std::unique_ptr<Component>()> create) {
  auto& types = Types();
  auto it = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t->name == name; });
  if (it != types.end()) {
    if ((*it)->type != type) {
      Log::Warn("component type {} registered again for another class; the newer one is used", name);
    }
    types.erase(it);
  }
  auto info = std::make_unique<ComponentTypeInfo>();
  info->name = std::move(name);
  info->type = type;
  info->create = std::move(create);
  types.push_back(std::move(info));
  return *types.back();
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) {
  for (const auto& t : Types()) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) {
  for (const auto& t : Types()) {
    if (t->type == type) return t.get();
  }
  return nullptr;
}

bool ComponentRegistry::Unregister(std::string_view name) {
  auto& types = Types();
  const auto before = types.size();
  std::erase_if(types, [&](const auto& t) { return t->name == name; });
  return types.size() != before;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& t : Types()) out.push_back(t->name);
  return out;
}

std::string ComponentLabel(const std::type_info& type) {
  if (const ComponentTypeInfo* info = ComponentRegistry::Find(std::type_index(type))) return info->name;
  return Demangled(type);
}

}  // namespace engine

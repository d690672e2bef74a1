#include "engine/render/Material.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine {
namespace {

constexpr const char* MATERIAL_EXTENSIONS[] = {".mat.json", ".json", nullptr};

std::unordered_map<std::string, std::shared_ptr<Material>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<Material>> cache;
  return cache;
}

template <int N>
bool ReadNumbers(const nlohmann::json& doc, const char* key, glm::vec<N, float>& out, const std::string& where) {
  if (!doc.contains(key)) return true;
  const auto& v = doc[key];
  bool ok = v.is_array() && v.size() == static_cast<std::size_t>(N);
  for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
  if (!ok) {
    Log::Error("material {}: \"{}\" must be an array of {} numbers, got {}", where, key, N, v.dump());
    return false;
  }
  for (int i = 0; i < N; ++i) out[i] = v[static_cast<std::size_t>(i)].get<float>();
  return true;
}

bool ReadShader(const nlohmann::json& doc, Material& m, const std::string& where) {
  if (!doc.contains("shader")) return true;
  const auto& v = doc["shader"];
  const std::string s = v.is_string() ? v.get<std::string>() : "";
  if (s == "lit") m.shader = ShaderKind::Lit;
  else if (s == "unlit") m.shader = ShaderKind::Unlit;
  else if (s == "transparent") m.shader = ShaderKind::Transparent;
  else {
    Log::Error("material {}: unknown shader {} (lit, unlit or transparent)", where, v.dump());
    return false;
  }
  return true;
}

bool ReadParameters(const nlohmann::json& doc, Material& m, const std::string& where) {
  if (!doc.contains("parameters")) return true;
  const auto& p = doc["parameters"];
  if (!p.is_object()) {
    Log::Error("material {}: \"parameters\" must be an object", where);
    return false;
  }
  for (auto it = p.begin(); it != p.end(); ++it) {
    std::vector<float> values;
    if (it->is_number()) {
      values.push_back(it->get<float>());
    } else if (it->is_array()) {
      for (const auto& x : *it) {
        if (!x.is_number()) {
          Log::Error("material {}: parameter \"{}\" holds a non-number {}", where, it.key(), x.dump());
          return false;
        }
        values.push_back(x.get<float>());
      }
    } else {
      Log::Error("material {}: parameter \"{}\" must be a number or an array of numbers", where, it.key());
      return false;
    }
    m.parameters[it.key()] = std::move(values);
  }
  return true;
}

}  // namespace

std::shared_ptr<Material> Material::Fallback() {
  auto m = std::make_shared<Material>(ShaderKind::Unlit, FALLBACK_COLOR);
  m->name = "fallback";
  m->isFallback = true;
  return m;
}

std::shared_ptr<Material> Material::Parse(const std::string& text, const std::string& where) {
  nlohmann::json doc;
  try {
    doc = ParseJson(text);
  } catch (const nlohmann::json::exception& e) {
    Log::Error("material {}: not valid JSON: {}", where, e.what());
    return nullptr;
  }
  if (!doc.is_object()) {
    Log::Error("material {}: expected an object, got {}", where, doc.type_name());
    return nullptr;
  }
  static const char* const KNOWN[] = {"shader", "color", "texture", "tiling", "offset", "emission", "lit", "parameters"};
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = it.key().rfind("//", 0) == 0;
    for (const char* k : KNOWN) known = known || it.key() == k;
    if (!known) {
      Log::Error("material {}: unknown key \"{}\"", where, it.key());
      return nullptr;
    }
  }
  auto m = std::make_shared<Material>();
  m->name = where;
  if (!ReadShader(doc, *m, where) || !ReadNumbers<4>(doc, "color", m->color, where) ||
      !ReadNumbers<2>(doc, "tiling", m->tiling, where) || !ReadNumbers<2>(doc, "offset", m->offset, where) ||
      !ReadNumbers<3>(doc, "emission", m->emission, where) || !ReadParameters(doc, *m, where)) {
    return nullptr;
  }
  if (doc.contains("lit")) {
    if (!doc["lit"].is_boolean()) {
      Log::Error("material {}: \"lit\" must be true or false", where);
      return nullptr;
    }
    m->litTransparent = doc["lit"].get<bool>();
  }
  if (doc.contains("texture")) {
    if (!doc["texture"].is_string()) {
      Log::Error("material {}: \"texture\" must be a resource path", where);
      return nullptr;
    }
    // A missing image is logged by the loader; the material still draws in its colour.
    m->texture = Texture::Load(doc["texture"].get<std::string>());
    if (m->texture && m->tiling != glm::vec2(1.0f)) m->texture->SetRepeat(true);
  }
  return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::string file = Resources::Resolve(path, MATERIAL_EXTENSIONS);
  if (file.empty()) {
    Log::Error("material not found: {}", path);
    return Fallback();
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto m = in ? Parse(text.str(), path) : nullptr;
  if (!m) {
    Log::Error("material {}: using the fallback", path);
    return Fallback();
  }
  cache[path] = m;
  return m;
}

void Material::ClearCache() { Cache().clear(); }

float Material::GetFloat(const std::string& key, float fallback) const {
  auto it = parameters.find(key);
  return it == parameters.end() || it->second.empty() ? fallback : it->second[0];
}

}  // namespace engine

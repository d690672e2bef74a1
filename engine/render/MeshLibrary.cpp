#include "engine/render/MeshLibrary.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"

#include <nlohmann/json.hpp>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

struct Store {
  std::map<std::string, std::shared_ptr<Mesh>> registered;
  std::map<std::string, MeshLibrary::Maker> makers;
  std::map<std::string, std::shared_ptr<Mesh>> loaded;
  std::deque<std::string> ahead;  // names to make before a scene asks for them, first first
};

Store& TheStore() {
  static Store s;
  return s;
}

std::shared_ptr<Mesh> Builtin(const std::string& name) {
  static const std::map<std::string, std::shared_ptr<Mesh> (*)()> makers = {
      {"Cube", [] { return MeshLibrary::MakeCube(); }},
      {"Quad", [] { return MeshLibrary::MakeQuad(); }},
      {"Plane", [] { return MeshLibrary::MakePlane(); }},
      {"Sphere", [] { return MeshLibrary::MakeSphere(); }},
  };
  auto it = makers.find(name);
  return it == makers.end() ? nullptr : it->second();
}

constexpr const char* MESH_EXTENSIONS[] = {".mesh.json", nullptr};

template <class V, int N>
bool ReadVectors(const nlohmann::json& doc, const char* key, std::vector<V>& out, const std::string& where) {
  if (!doc.contains(key)) return true;
  const auto& a = doc[key];
  if (!a.is_array() || a.size() % N != 0) {
    Log::Error("mesh {}: \"{}\" must be a flat array of numbers, {} per vertex", where, key, N);
    return false;
  }
  out.resize(a.size() / N);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a[i].is_number()) {
      Log::Error("mesh {}: \"{}\"[{}] is not a number", where, key, i);
      return false;
    }
    out[i / N][static_cast<int>(i % N)] = a[i].get<float>();
  }
  return true;
}

bool ReadIndices(const nlohmann::json& a, std::vector<std::uint32_t>& out, const std::string& where) {
  if (!a.is_array()) {
    Log::Error("mesh {}: a sub-mesh must be an array of indices", where);
    return false;
  }
  for (const auto& v : a) {
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0)) {
      Log::Error("mesh {}: index {} is not a non-negative integer", where, v.dump());
      return false;
    }
    out.push_back(v.get<std::uint32_t>());
  }
  return true;
}

void AddFace(Mesh& m, const glm::vec3& center, const glm::vec3& u, const glm::vec3& v, const glm::vec3& n) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 corners[4] = {center - u + v, center + u + v, center + u - v, center - u - v};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(n);
    m.uvs.push_back(uvs[i]);
  }
  auto& idx = m.subMeshes[0];
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void MeshLibrary::Register(const std::string& name, std::shared_ptr<Mesh> mesh) {
  if (!mesh) {
    Log::Error("MeshLibrary: no mesh given for {}", name);
    return;
  }
  if (mesh->name.empty()) mesh->name = name;
  Store& s = TheStore();
  s.makers.erase(name);
  s.registered[name] = std::move(mesh);
}

void MeshLibrary::RegisterMaker(const std::string& name, Maker maker) {
  if (!maker) {
    Log::Error("MeshLibrary: no maker given for {}", name);
    return;
  }
  Store& s = TheStore();
  s.registered.erase(name);
  s.makers[name] = std::move(maker);
}

bool MeshLibrary::Unregister(const std::string& name) {
  Store& s = TheStore();
  const bool had = s.makers.erase(name) > 0;
  return s.registered.erase(name) > 0 || had;
}

bool MeshLibrary::Has(const std::string& name) {
  Store& s = TheStore();
  return s.registered.count(name) || s.makers.count(name) || s.loaded.count(name) || Builtin(name) ||
         !Resources::Resolve(name, MESH_EXTENSIONS).empty();
}

bool MeshLibrary::IsUnmade(const std::string& name) {
  Store& s = TheStore();
  return s.makers.count(name) > 0 && s.registered.count(name) == 0;
}

std::shared_ptr<Mesh> MeshLibrary::Get(const std::string& name) {
  Store& s = TheStore();
  if (auto it = s.registered.find(name); it != s.registered.end()) return it->second;
  if (auto it = s.makers.find(name); it != s.makers.end()) {
    // Called on a copy: a maker may register other meshes, or this one again, as it goes.
    const Maker maker = it->second;
    std::shared_ptr<Mesh> made = maker();
    if (!made) {
      Log::Error("MeshLibrary: the maker of {} made no mesh", name);
      return nullptr;
    }
    Register(name, made);
    return made;
  }
  if (auto it = s.loaded.find(name); it != s.loaded.end()) return it->second;
  if (auto b = Builtin(name)) {
    b->name = name;
    s.registered[name] = b;
    return b;
  }
  const std::string file = Resources::Resolve(name, MESH_EXTENSIONS);
  if (file.empty()) {
    Log::Error("mesh not found: {}", name);
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("mesh {}: cannot read {}", name, file);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto mesh = Parse(text.str(), name);
  if (mesh) s.loaded[name] = mesh;
  return mesh;
}

bool MeshLibrary::IsMade(const std::string& name) {
  Store& s = TheStore();
  return s.registered.count(name) != 0 && s.makers.count(name) == 0;
}

void MeshLibrary::MakeAhead(const std::vector<std::string>& names) {
  Store& s = TheStore();
  for (const std::string& name : names) {
    if (s.makers.count(name) && std::find(s.ahead.begin(), s.ahead.end(), name) == s.ahead.end()) s.ahead.push_back(name);
  }
}

bool MeshLibrary::MakeNextAhead() {
  Store& s = TheStore();
  while (!s.ahead.empty()) {
    const std::string name = std::move(s.ahead.front());
    s.ahead.pop_front();
    // Asked for meanwhile, or its maker replaced by a mesh: nothing left to make.
    if (!s.makers.count(name)) continue;
    Get(name);
    return true;
  }
  return false;
}

void MeshLibrary::ClearLoaded() { TheStore().loaded.clear(); }

std::vector<std::string> MeshLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [n, m] : TheStore().registered) out.push_back(n);
  for (const auto& [n, m] : TheStore().makers) out.push_back(n);
  for (const auto& [n, m] : TheStore().loaded) out.push_back(n);
  return out;
}

std::shared_ptr<Mesh> MeshLibrary::Parse(const std::string& text, const std::string& where) {
  nlohmann::json doc;
  try {
    doc = ParseJson(text);
  } catch (const nlohmann::json::exception& e) {
    Log::Error("mesh {}: not valid JSON: {}", where, e.what());
    return nullptr;
  }
  if (!doc.is_object()) {
    Log::Error("mesh {}: expected an object", where);
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = where;
  if (!ReadVectors<glm::vec3, 3>(doc, "positions", mesh->positions, where) ||
      !ReadVectors<glm::vec3, 3>(doc, "normals", mesh->normals, where) ||
      !ReadVectors<glm::vec2, 2>(doc, "uvs", mesh->uvs, where) ||
      !ReadVectors<glm::vec4, 4>(doc, "colors", mesh->colors, where)) {
    return nullptr;
  }
  if (doc.contains("subMeshes") && doc["subMeshes"].is_array()) {
    for (const auto& sub : doc["subMeshes"]) {
      mesh->subMeshes.emplace_back();
      if (!ReadIndices(sub, mesh->subMeshes.back(), where)) return nullptr;
    }
  } else if (doc.contains("indices")) {
    mesh->subMeshes.emplace_back();
    if (!ReadIndices(doc["indices"], mesh->subMeshes.back(), where)) return nullptr;
  }
  if (mesh->positions.empty() || mesh->subMeshes.empty()) {
    Log::Error("mesh {}: needs \"positions\" and \"subMeshes\" (or \"indices\")", where);
    return nullptr;
  }
  if (!mesh->Validate()) return nullptr;
  if (mesh->normals.empty()) mesh->RecalculateNormals();
  mesh->MarkChanged();
  return mesh;
}

std::shared_ptr<Mesh> MeshLibrary::MakeCube(float size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  m->subMeshes.resize(1);
  const float h = size * 0.5f;
  const glm::vec3 X(h, 0, 0), Y(0, h, 0), Z(0, 0, h);
  AddFace(*m, -Z, X, Y, {0, 0, -1});  // front, towards a camera looking along +Z
  AddFace(*m, Z, -X, Y, {0, 0, 1});
  AddFace(*m, X, Z, Y, {1, 0, 0});
  AddFace(*m, -X, -Z, Y, {-1, 0, 0});
  AddFace(*m, Y, X, Z, {0, 1, 0});
  AddFace(*m, -Y, X, -Z, {0, -1, 0});
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshLibrary::MakeQuad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  m->subMeshes.resize(1);
  AddFace(*m, glm::vec3(0.0f), {width * 0.5f, 0, 0}, {0, height * 0.5f, 0}, {0, 0, -1});
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshLibrary::MakePlane(float size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  m->subMeshes.resize(1);
  AddFace(*m, glm::vec3(0.0f), {size * 0.5f, 0, 0}, {0, 0, size * 0.5f}, {0, 1, 0});
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshLibrary::MakeSphere(float diameter, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  m->subMeshes.resize(1);
  const float r = diameter * 0.5f;
  for (int y = 0; y <= rings; ++y) {
    const float v = static_cast<float>(y) / static_cast<float>(rings);
    const float theta = v * glm::pi<float>();
    for (int x = 0; x <= segments; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(segments);
      const float phi = u * glm::two_pi<float>();
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      m->positions.push_back(n * r);
      m->normals.push_back(n);
      m->uvs.push_back({u, v});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(rings); ++y) {
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(segments); ++x) {
      const std::uint32_t a = y * row + x, b = a + 1, c = a + row, d = c + 1;
      m->subMeshes[0].insert(m->subMeshes[0].end(), {a, c, b, b, c, d});
    }
  }
  m->MarkChanged();
  return m;
}

}  // namespace engine

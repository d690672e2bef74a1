#include "engine/assets/SceneFiles.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/assets/TemplateBuilder.hpp"
#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

const char* const SCENE_EXTENSIONS[] = {".json", nullptr};

std::string ScenePath(const std::string& name) { return "Scenes/" + name; }

// Shared by the two halves of one load: prepare fills it on the worker, build reads it afterwards
// (the scene manager joins the worker before build runs).
struct SceneFileState {
  std::optional<Json> doc;
  std::vector<std::shared_ptr<const Json>> templates;  // kept cached while the scene builds
};

void CollectTemplates(const Json& node, std::vector<std::string>& out) {
  if (node.is_array()) {
    for (const Json& item : node) CollectTemplates(item, out);
    return;
  }
  if (!node.is_object()) return;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) out.push_back(it->get<std::string>());
  for (const char* key : {"objects", "children"}) {
    if (auto it = node.find(key); it != node.end()) CollectTemplates(*it, out);
  }
}

// Reads the scene file and every template it nests, so that the main thread only builds objects.
void Prepare(const std::string& path, SceneFileState& state, const std::function<void(float)>& progress) {
  progress(0.0f);
  state.doc = Resources::LoadJson(path);
  if (!state.doc) return;
  std::vector<std::string> queue;
  CollectTemplates(*state.doc, queue);
  std::set<std::string> seen;
  std::size_t done = 0;
  progress(0.5f);
  while (done < queue.size()) {
    const std::string templatePath = queue[done++];
    if (!seen.insert(templatePath).second) continue;
    if (auto t = TemplateCache::Get(templatePath)) {
      state.templates.push_back(t);
      CollectTemplates(*t, queue);
    }
    progress(0.5f + 0.5f * static_cast<float>(done) / static_cast<float>(queue.size()));
  }
  progress(1.0f);
}

void Build(const std::string& path, SceneFileState& state) {
  if (!state.doc) state.doc = Resources::LoadJson(path);
  if (!state.doc) {
    Log::Error("scene file {} could not be read; the scene is empty", path);
    return;
  }
  TemplateBuilder builder(path);
  if (!builder.BuildScene(*state.doc)) Log::Error("scene file {} could not be built; the scene is empty", path);
  state.doc.reset();
  state.templates.clear();
}

bool LoadSceneFile(const std::string& name, SceneBuilder& out) {
  const std::string path = ScenePath(name);
  if (Resources::Resolve(path, SCENE_EXTENSIONS).empty()) return false;
  auto state = std::make_shared<SceneFileState>();
  out.prepare = [path, state](const std::function<void(float)>& progress) { Prepare(path, *state, progress); };
  out.build = [path, state](Scene&) { Build(path, *state); };
  return true;
}

}  // namespace

void RegisterSceneFiles(SceneManager& scenes) { scenes.SetSceneFileLoader(LoadSceneFile); }

void RegisterSceneFiles() { RegisterSceneFiles(Engine::Get().scenes()); }

}  // namespace engine

#include "game/play/LevelMeshesAhead.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Threads.hpp"
#include "engine/render/MeshLibrary.hpp"

#include <nlohmann/json.hpp>

#include <set>
#include <system_error>

namespace brevo {
namespace {

using Json = nlohmann::ordered_json;

// As deep as the template builder nests templates.
constexpr int MAX_DEPTH = 16;

struct Reader {
  std::set<std::string> seenTemplates;
  std::set<std::string> seenMeshes;
  LevelMeshesAhead::Read read;

  void Template(const std::string& path, int depth) {
    if (depth > MAX_DEPTH || !seenTemplates.insert(path).second) return;
    // Read apart from the template cache, which the level change clears: the documents go into it
    // after that, when the next level is about to be built from them.
    auto doc = engine::Resources::LoadJson(path);
    if (!doc) return;
    auto kept = std::make_shared<const Json>(std::move(*doc));
    read.docs.emplace_back(path, kept);
    Node(*kept, depth);
  }

  void Node(const Json& node, int depth) {
    if (node.is_array()) {
      for (const Json& item : node) Node(item, depth);
      return;
    }
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        if (it.key() == "mesh" && seenMeshes.insert(text).second) read.meshes.push_back(text);
        if (it.key() == "template") Template(text, depth + 1);
      } else {
        Node(*it, depth);
      }
    }
  }
};

// What the last level read ahead, for the level change to take.
struct LastRead {
  std::string path;
  std::shared_future<LevelMeshesAhead::Read> read;
};
LastRead& Last() {
  static LastRead last;
  return last;
}

}  // namespace

LevelMeshesAhead::Read LevelMeshesAhead::ReadAhead(const std::string& templatePath) {
  Reader reader;
  reader.Template(templatePath, 0);
  return std::move(reader.read);
}

std::vector<std::string> LevelMeshesAhead::MeshesOf(const std::string& templatePath) {
  return ReadAhead(templatePath).meshes;
}

std::vector<LevelMeshesAhead::Document> LevelMeshesAhead::TakeRead(const std::string& templatePath) {
  LastRead& last = Last();
  if (last.path != templatePath || !last.read.valid()) return {};
  std::vector<Document> docs = last.read.get().docs;
  last = LastRead{};
  return docs;
}

void LevelMeshesAhead::Prepare(const std::string& templatePath) {
  path_ = templatePath;
  startFrame_ = engine::Engine::Get().time().frameCount;
  queued_ = false;
  Last() = LastRead{};
  if constexpr (engine::WORKER_THREADS) {
    try {
      reading_ = std::async(std::launch::async, &LevelMeshesAhead::ReadAhead, templatePath).share();
      Last() = LastRead{templatePath, reading_};
    } catch (const std::system_error&) {
      // No worker to be had: read in place once the level's first frames are past.
    }
  }
}

void LevelMeshesAhead::Update() {
  if (path_.empty() || engine::Engine::Get().time().frameCount - startFrame_ < QUIET_FRAMES) return;
  if (!queued_) {
    if (reading_.valid()) {
      if (reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      engine::MeshLibrary::MakeAhead(reading_.get().meshes);
    } else {
      engine::MeshLibrary::MakeAhead(MeshesOf(path_));
    }
    queued_ = true;
    return;  // the reading was this frame's work
  }
  engine::MeshLibrary::MakeNextAhead();
}

void LevelMeshesAhead::OnDestroy() {
  if (reading_.valid()) reading_.wait();
}

}  // namespace brevo

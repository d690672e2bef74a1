#pragma once
// Makes the meshes the next level will use while this one is played, one a frame, so that the
// level change does not make every new fruit and prop in the next level's first frame. What the
// next level uses is read from its template (and the templates it nests) on a worker; where there
// is no worker thread it is read in place, in a frame after the level's busy first ones.
#include "engine/core/Component.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brevo {

class LevelMeshesAhead : public engine::Component {
 public:
  // The frames at a level's start that are left alone: they build and place the level.
  static constexpr std::int64_t QUIET_FRAMES = 30;

  // A template's path and its document.
  using Document = std::pair<std::string, std::shared_ptr<const nlohmann::ordered_json>>;
  // What reading a template ahead found: the meshes, and the documents of the template and of
  // those it nests, the template's own first.
  struct Read {
    std::vector<std::string> meshes;
    std::vector<Document> docs;
  };
  static Read ReadAhead(const std::string& templatePath);

  // The mesh names a template and the templates it nests name in "mesh" fields, each once, in
  // the order they come.
  static std::vector<std::string> MeshesOf(const std::string& templatePath);

  // Starts reading `templatePath` for the meshes it will need.
  void Prepare(const std::string& templatePath);
  // The documents of `templatePath` and the templates it nests as the last level read them ahead,
  // taken (none when that level read another one, or none): the level change hands them to the
  // template cache after clearing it, so that the next level is not parsed again as it builds.
  static std::vector<Document> TakeRead(const std::string& templatePath);
  void Update() override;
  void OnDestroy() override;

 private:
  std::string path_;
  std::shared_future<Read> reading_;
  std::int64_t startFrame_ = 0;
  bool queued_ = false;
};

}  // namespace brevo

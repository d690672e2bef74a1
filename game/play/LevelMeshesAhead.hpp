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
#include <vector>

namespace brevo {

class LevelMeshesAhead : public engine::Component {
 public:
  // The frames at a level's start that are left alone: they build and place the level.
  static constexpr std::int64_t QUIET_FRAMES = 30;

  // What reading a template ahead found: the meshes and the template's own document.
  struct Read {
    std::vector<std::string> meshes;
    std::shared_ptr<const nlohmann::ordered_json> doc;
  };
  static Read ReadAhead(const std::string& templatePath);

  // The mesh names a template and the templates it nests name in "mesh" fields, each once, in
  // the order they come.
  static std::vector<std::string> MeshesOf(const std::string& templatePath);

  // Starts reading `templatePath` for the meshes it will need.
  void Prepare(const std::string& templatePath);
  // The document of `templatePath` as the last level read it ahead, taken (nullptr when that level
  // read another one, or none): the level change hands it to the template cache after clearing
  // it, so that the next level is not parsed again in its first frames.
  static std::shared_ptr<const nlohmann::ordered_json> TakeRead(const std::string& templatePath);
  void Update() override;
  void OnDestroy() override;

 private:
  std::string path_;
  std::shared_future<Read> reading_;
  std::int64_t startFrame_ = 0;
  bool queued_ = false;
};

}  // namespace brevo

#pragma once
// Resources by path under the assets folder (BREVO_ASSETS_DIR, or the folder set with SetRoot).
// Paths are written without extension, as the game names them ("Brevo/Config/LevelConfigs",
// "Brevo/Prefabs/ResultView"); the loader tries the known extensions. Failures are logged with the
// path and return nothing.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Resources {
 public:
  static void SetRoot(const std::string& dir);
  static const std::string& root();
  // Another folder searched after the root (the build's generated assets are one by default).
  static void AddSearchRoot(const std::string& dir);
  // The file a path resolves to ("" when none exists).
  static std::string Resolve(const std::string& path, const char* const* extensions);

  static std::optional<std::string> LoadText(const std::string& path);
  // Parsed with member order kept; a parse error is logged with the path and the position.
  static std::optional<nlohmann::ordered_json> LoadJson(const std::string& path);

  // Creates the hierarchy an object template describes (format in assets/README.md), under parent
  // (or in the active scene). Components see their fields and references set in Awake. A missing or
  // broken template, or any bad type, field or reference in it, is logged with the path and field
  // and gives nullptr with nothing left behind. Parsed templates are cached by path.
  static GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
  // Drops cached resources that nothing uses any more (between scenes); changing the root does too.
  static void UnloadUnused();
};

}  // namespace engine

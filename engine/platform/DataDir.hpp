#pragma once
// The folder that holds everything the game writes: the key-value store, analytics, notifications.
#include <string>

namespace engine {

class DataDir {
 public:
  // Sets the folder (created when missing); the default is $XDG_DATA_HOME/brevo
  // (~/.local/share/brevo when XDG_DATA_HOME is unset).
  static void Set(const std::string& dir);
  static const std::string& Get();
  // A file inside the data folder.
  static std::string File(const std::string& name);
  static std::string DefaultDir();
};

}  // namespace engine

#pragma once
// The desktop's reminder notifications: the scheduled list kept as a JSON array in a file of the
// data folder, so that what the game scheduled can be inspected after a run. Nothing is ever shown.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace brevo {

class DesktopNotifications {
 public:
  explicit DesktopNotifications(std::string path) : path_(std::move(path)) {}

  // Adds one reminder due `seconds` from now (local clock).
  void Schedule(std::int32_t seconds, const std::string& text, const std::string& title, std::int32_t badge);
  // Removes everything scheduled so far.
  void Unschedule();

  // The list as stored; a missing file is an empty list, a broken one is set aside (".broken")
  // with an error logged and counts as empty.
  nlohmann::ordered_json Load() const;
  const std::string& path() const { return path_; }

 private:
  void Save(const nlohmann::ordered_json& list) const;

  std::string path_;
};

}  // namespace brevo

#include "game/bridge/DesktopNotifications.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace brevo {

namespace fs = std::filesystem;

void DesktopNotifications::Schedule(std::int32_t seconds, const std::string& text, const std::string& title,
                                    std::int32_t badge) {
  nlohmann::ordered_json list = Load();
  nlohmann::ordered_json entry;
  entry["fireAt"] = engine::Clock::NowLocalMillis() + static_cast<std::int64_t>(seconds) * 1000;
  entry["seconds"] = seconds;
  entry["title"] = title;
  entry["text"] = text;
  entry["badge"] = badge;
  list.push_back(std::move(entry));
  Save(list);
}

void DesktopNotifications::Unschedule() { Save(nlohmann::ordered_json::array()); }

nlohmann::ordered_json DesktopNotifications::Load() const {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return nlohmann::ordered_json::array();
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    nlohmann::ordered_json list = engine::ParseJson<nlohmann::ordered_json>(text.str());
    if (list.is_array()) return list;
    engine::Log::Error("notifications file {} is not a JSON array", path_);
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Error("notifications file {} is broken: {}", path_, e.what());
  }
  // Keep the broken file for inspection instead of overwriting it.
  fs::rename(path_, path_ + ".broken", ec);
  if (ec) engine::Log::Error("cannot set aside {}: {}", path_, ec.message());
  return nlohmann::ordered_json::array();
}

void DesktopNotifications::Save(const nlohmann::ordered_json& list) const {
  // Written beside and renamed over, so a crash leaves the old list or the new one.
  const std::string tmp = path_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!out) {
      engine::Log::Error("cannot write notifications file {}", tmp);
      return;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path_, ec);
  if (ec) engine::Log::Error("cannot replace notifications file {}: {}", path_, ec.message());
}

}  // namespace brevo

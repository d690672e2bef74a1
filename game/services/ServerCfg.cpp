#include "game/services/ServerCfg.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"

#include <nlohmann/json.hpp>

namespace brevo {
namespace {

using Json = nlohmann::json;

int ReadInterval(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return 0;
  if (!it->is_number_integer()) {
    engine::Log::Warn("Server config ignores {}: not a whole number: {}", name, it->dump());
    return 0;
  }
  const bool isNegative = it->is_number_unsigned() ? false : it->get<std::int64_t>() < 0;
  if (isNegative || it->get<std::uint64_t>() > static_cast<std::uint64_t>(ServerCfg::MAX_INTERVAL_SECONDS)) {
    engine::Log::Warn("Server config ignores {}: out of range 0..{}: {}", name, ServerCfg::MAX_INTERVAL_SECONDS,
                      it->dump());
    return 0;
  }
  const int seconds = it->get<int>();
  if (seconds > 0 && seconds < ServerCfg::MIN_INTERVAL_SECONDS) {
    engine::Log::Warn("Server config raises {} {} to the floor of {} s", name, seconds, ServerCfg::MIN_INTERVAL_SECONDS);
    return ServerCfg::MIN_INTERVAL_SECONDS;
  }
  return seconds;
}

bool ReadFlag(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return false;
  if (!it->is_boolean()) {
    engine::Log::Warn("Server config ignores {}: not true or false: {}", name, it->dump());
    return false;
  }
  return it->get<bool>();
}

}  // namespace

std::optional<ServerCfg> ServerCfg::Parse(const std::string& text, std::string& error) {
  try {
    if (auto problem = engine::JsonDepthProblem(text)) {
      error = *problem;
      return std::nullopt;
    }
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded()) {
      error = "not JSON";
      return std::nullopt;
    }
    if (!object.is_object()) {
      error = "not a JSON object";
      return std::nullopt;
    }
    ServerCfg cfg;
    cfg.longInterval = ReadInterval(object, "longInterval");
    cfg.shortInterval = ReadInterval(object, "shortInterval");
    cfg.union3 = ReadFlag(object, "union3");
    cfg.noUnion3 = ReadFlag(object, "noUnion3");
    return cfg;
  } catch (const Json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace brevo

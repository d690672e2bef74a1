#include "game/bridge/SdkPayload.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"

namespace brevo {

SdkPayload SdkPayload::Parse(std::string_view text, std::string_view where) {
  SdkPayload payload;
  payload.where_ = std::string(where);
  nlohmann::json parsed;
  try {
    parsed = engine::ParseJson(text);
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Warn("sdk payload of {} is not JSON, read as empty: {} ({})", where, text, e.what());
    return payload;
  }
  if (!parsed.is_object()) {
    engine::Log::Warn("sdk payload of {} is not a JSON object, read as empty: {}", where, text);
    return payload;
  }
  payload.object_ = std::move(parsed);
  payload.valid_ = true;
  return payload;
}

bool SdkPayload::Has(const std::string& member) const { return object_.contains(member); }

std::string SdkPayload::GetString(const std::string& member) const {
  auto it = object_.find(member);
  if (it == object_.end()) return "";
  if (!it->is_string()) {
    engine::Log::Warn("sdk payload of {}: member {} is not a string, read as empty: {}", where_, member, it->dump());
    return "";
  }
  return it->get<std::string>();
}

bool SdkPayload::GetBool(const std::string& member) const {
  auto it = object_.find(member);
  if (it == object_.end()) return false;
  if (!it->is_boolean()) {
    engine::Log::Warn("sdk payload of {}: member {} is not a bool, read as false: {}", where_, member, it->dump());
    return false;
  }
  return it->get<bool>();
}

}  // namespace brevo

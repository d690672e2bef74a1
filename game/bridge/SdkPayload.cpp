#include "game/bridge/SdkPayload.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

namespace brevo {
namespace {

// A payload can be megabytes; a log line needs only enough to recognise it.
constexpr std::size_t EXCERPT_BYTES = 120;

// The first EXCERPT_BYTES bytes, cut between whole UTF-8 characters.
std::string Cut(std::string_view text) {
  if (text.size() <= EXCERPT_BYTES) return std::string(text);
  std::size_t cut = EXCERPT_BYTES;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string Excerpt(std::string_view text) { return fmt::format("{} bytes: {}", text.size(), Cut(text)); }

}  // namespace

SdkPayload SdkPayload::Parse(std::string_view text, std::string_view where) {
  SdkPayload payload;
  payload.where_ = std::string(where);
  nlohmann::json parsed;
  try {
    parsed = engine::ParseJson(text);
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Warn("sdk payload of {} is not JSON, read as empty: {} ({})", where, Excerpt(text),
                      Cut(e.what()));
    return payload;
  }
  if (!parsed.is_object()) {
    engine::Log::Warn("sdk payload of {} is not a JSON object, read as empty: {}", where, Excerpt(text));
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
    engine::Log::Warn("sdk payload of {}: member {} is not a string, read as empty: {}", where_, member,
                      Excerpt(it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    return "";
  }
  return it->get<std::string>();
}

bool SdkPayload::GetBool(const std::string& member) const {
  auto it = object_.find(member);
  if (it == object_.end()) return false;
  if (!it->is_boolean()) {
    engine::Log::Warn("sdk payload of {}: member {} is not a bool, read as false: {}", where_, member,
                      Excerpt(it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    return false;
  }
  return it->get<bool>();
}

}  // namespace brevo

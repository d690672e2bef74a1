#include "game/services/AppPlayerInfo.hpp"

#include "engine/core/JsonText.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace brevo {
namespace {

using Json = nlohmann::ordered_json;

bool IsInt32(const Json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  const auto n = v.get<std::int64_t>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

bool ReadCounts(const Json& object, AppPlayerInfo& info, std::string& error) {
  if (!object.is_object()) {
    error = "playCount is not an object";
    return false;
  }
  for (const auto& [name, count] : object.items()) {
    if (!IsInt32(count)) {
      error = "playCount of " + name + " is not a whole number: " + count.dump();
      return false;
    }
    if (count.get<int>() < 0) {
      error = "playCount of " + name + " is negative: " + count.dump();
      return false;
    }
    info.playCount.emplace_back(name, count.get<int>());
  }
  return true;
}

}  // namespace

int AppPlayerInfo::PlayCountOf(AppName app) const {
  const std::string name = AppMemberName(app);
  const auto it = std::find_if(playCount.begin(), playCount.end(), [&](const auto& e) { return e.first == name; });
  return it == playCount.end() ? 0 : it->second;
}

void AppPlayerInfo::AddPlay(AppName app) {
  const std::string name = AppMemberName(app);
  const auto it = std::find_if(playCount.begin(), playCount.end(), [&](const auto& e) { return e.first == name; });
  if (it == playCount.end()) {
    playCount.emplace_back(name, 1);
  } else if (it->second < std::numeric_limits<int>::max()) {
    ++it->second;
  }
}

std::string AppPlayerInfo::ToJson() const {
  Json counts = Json::object();
  for (const auto& [name, count] : playCount) counts[name] = count;
  Json record = Json::object();
  record["playCount"] = std::move(counts);
  record["latestPlayApp"] = static_cast<int>(latestPlayApp);
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<AppPlayerInfo> AppPlayerInfo::FromJson(const std::string& text, std::string& error) {
  try {
    if (auto problem = engine::JsonDepthProblem(text)) {
      error = *problem;
      return std::nullopt;
    }
    const Json record = Json::parse(text, nullptr, false);
    if (record.is_discarded()) {
      error = "not JSON";
      return std::nullopt;
    }
    if (!record.is_object()) {
      error = "not a JSON object";
      return std::nullopt;
    }
    AppPlayerInfo info;
    if (const auto it = record.find("playCount"); it != record.end() && !it->is_null()) {
      if (!ReadCounts(*it, info, error)) return std::nullopt;
    }
    if (const auto it = record.find("latestPlayApp"); it != record.end() && !it->is_null()) {
      if (!IsInt32(*it)) {
        error = "latestPlayApp is not a whole number: " + it->dump();
        return std::nullopt;
      }
      info.latestPlayApp = static_cast<AppName>(it->get<int>());
    }
    return info;
  } catch (const Json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace brevo

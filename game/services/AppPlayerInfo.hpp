#pragma once
// The app-play record: how often each game of the family was entered, and the last one.
// Stored as compact JSON, e.g. {"playCount":{"Brevo":1},"latestPlayApp":16}: the counts keyed by
// the games' member names in first-play order, the last game as its number.
#include "game/frame/AppName.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brevo {

struct AppPlayerInfo {
  // Keyed by member name rather than by AppName: the record is shared by the family's games, and a
  // game this build does not know must keep its count when the record is written back.
  std::vector<std::pair<std::string, int>> playCount;
  AppName latestPlayApp = AppName::None;

  int PlayCountOf(AppName app) const;
  void AddPlay(AppName app);

  std::string ToJson() const;
  // std::nullopt when the text is not such a record; `error` then says what is wrong.
  static std::optional<AppPlayerInfo> FromJson(const std::string& text, std::string& error);
};

}  // namespace brevo

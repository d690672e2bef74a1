#pragma once
// Owns the app-play record (how often each game of the family was entered), stored under
// AppConstant::AppPlayerKey after every selection.
#include "game/frame/AppName.hpp"
#include "game/frame/PersistentSingleton.hpp"
#include "game/services/AppPlayerInfo.hpp"

#include <string>

namespace brevo {

class AppPlayerMan : public PersistentSingleton<AppPlayerMan> {
 public:
  // An unreadable record is kept under this key (or "<key>_2", ... when taken) so it can be recovered by hand.
  static std::string BrokenRecordKey();

  // Loads the stored record once; an absent or empty one gives a new record.
  void InitData();
  // Counts one entry into `name` and stores the record; nothing for None.
  void SetPlayed(AppName name);

  static AppPlayerInfo CreateDefault() { return AppPlayerInfo{}; }

  const AppPlayerInfo& appPlayerInfo() const { return info; }

 private:
  void FlushToStorage();
  void SetAside(const std::string& text, const std::string& error);

  AppPlayerInfo info;
  bool inited = false;
};

}  // namespace brevo

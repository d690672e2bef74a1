#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppName.hpp"
#include <string>

namespace brevo {

class AppsMan : public PersistentSingleton<AppsMan> {
 public:
  void Init();
  void SelectApp(AppName app);
  void FlushTrackLog();
  static std::string GetAppPrefix(AppName app) { return AppPrefix(app); }
  AppName currentApp = AppName::None;
};

}  // namespace brevo

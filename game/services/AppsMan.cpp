#include "game/services/AppsMan.hpp"

namespace brevo {

void AppsMan::Init() {}
void AppsMan::SelectApp(AppName app) {
  currentApp = app;
  const std::string prefix = AppPrefix(app);
  AppConstant::GamePrefix = prefix + "/";
  AppConstant::ScenePrefix = prefix + "_";
  AppConstant::CurrentGameName = app == AppName::None ? "None" : prefix;
}
void AppsMan::FlushTrackLog() {}

}  // namespace brevo

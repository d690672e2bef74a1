#pragma once
// Constants shared by the family's games. What changes while the program runs is in AppState.

namespace brevo {

struct AppConstant {
  static constexpr const char* GameHide = "GameHide";
  static constexpr const char* GameShow = "GameShow";
  static constexpr const char* UpdateSkin = "UpdateSkin";
  static constexpr const char* DialogPoped = "DialogPoped";
  static constexpr const char* DialogClosed = "DialogClosed";

  static constexpr const char* AppPlayerKey = "app_player_key";
  static constexpr const char* BrevoPlayerKey = "brevo_player_key";
};

}  // namespace brevo

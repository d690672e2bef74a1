#pragma once
// Constants shared by the family's games, and the three values naming the running game.
#include <string>

namespace brevo {

struct AppConstant {
  // Set by AppsMan::SelectApp.
  inline static std::string GamePrefix = "Zintar/";
  inline static std::string ScenePrefix = "Zintar_";
  inline static std::string CurrentGameName = "Zintar";

  // Settings (the settings file or the command line replace them). The defaults name a reserved
  // domain that never resolves, so a build nobody configured sends nothing to anyone.
  inline static std::string UnionAdsUrl = "https://config.brevo.example/union_malvict/game.html";
  inline static std::string FeedBackEmail = "feedback@brevo.example";

  static constexpr const char* GameHide = "GameHide";
  static constexpr const char* GameShow = "GameShow";
  static constexpr const char* UpdateSkin = "UpdateSkin";
  inline static std::string DialogPoped = "DialogPoped";
  inline static std::string DialogClosed = "DialogClosed";

  // Interstitial intervals in seconds; the server configuration may raise or lower them.
  inline static int DefaultAdsInterval = 30;
  inline static int LongAdsInterval = 50;

  inline static std::string AppPlayerKey = "app_player_key";
  inline static std::string BrevoPlayerKey = "brevo_player_key";

  inline static bool IsUnion = false;
  inline static bool NoUnion = false;

  // Other games' profile keys, kept with the family's constants.
  static constexpr const char* TaverlyPlayerKey = "taverly_player_key";
  static constexpr const char* QuenzelPlayerKey = "quenzel_player_key";
  static constexpr const char* MesquinPlayerKey = "mesquin_player_key";
  static constexpr const char* WisporPlayerKey = "wispor_player_key";
  static constexpr const char* OlbrantPlayerKey = "olbrant_player_key";
  static constexpr const char* DurmaloPlayerKey = "durmalo_player_key";
  static constexpr const char* FerrovinPlayerKey = "ferrovin_player_key";
  static constexpr const char* ArnoltPlayerKey = "arnolt_player_key";
  static constexpr const char* MalvictPlayerKey = "malvict_player_key";
  static constexpr const char* NampletPlayerKey = "namplet_player_key";
  static constexpr const char* CorvanePlayerKey = "corvane_new_player_key";
  static constexpr const char* GandretPlayerKey = "corvane_player_key";
  static constexpr const char* OmbriskPlayerKey = "ombrisk_player_key";
  static constexpr const char* VellastPlayerKey = "vellast_player_key";
  static constexpr const char* StrevikPlayerKey = "strevik_player_key";
  static constexpr const char* HelvashPlayerKey = "helvash_player_key";
  static constexpr const char* KindralPlayerKey = "kindral_player_key";
  static constexpr const char* YorvelPlayerKey = "yorvel_player_key";
  static constexpr const char* ZintarPlayerKey = "zintar_player_key";

  // Back to the values at process start (tests start from a fresh process state).
  static void ResetForTests();
};

}  // namespace brevo

#pragma once
// What the family's frame changes while the program runs: the running game's resource and scene
// prefixes (AppsMan::SelectApp), the settings that the settings file or the command line give,
// the interstitial intervals the server configuration may change, the cross-promotion flags,
// the once-per-run boot mark and whether the developers' tools are on. It lives as long as the game's composition root, so each run, and
// each test, starts from these values. The fixed values are in AppConstant.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class AppState : public PersistentSingleton<AppState> {
 public:
  // Set by AppsMan::SelectApp.
  std::string GamePrefix = "Zintar/";
  std::string ScenePrefix = "Zintar_";
  std::string CurrentGameName = "Zintar";

  // Settings. The defaults name a reserved domain that never resolves, so a build nobody
  // configured sends nothing to anyone.
  std::string UnionAdsUrl = "https://config.brevo.example/union_malvict/game.html";
  std::string FeedBackEmail = "feedback@brevo.example";

  // Interstitial intervals in seconds; the server configuration may raise or lower them.
  int DefaultAdsInterval = 30;
  int LongAdsInterval = 50;

  bool IsUnion = false;
  bool NoUnion = false;

  // The first scene's one-time set-up has run (GamePrepare).
  bool gamePrepared = false;
  // The player has been told that progress cannot be saved (StoreNotice): once per run.
  bool storeNoticeShown = false;

  // The developers' tools (--debug): the clear buttons that wipe the whole store and the level
  // select. Off for players, who must never lose their profile to one tap.
  bool debug = false;

  // The language the command line asked for (--lang): "Chinese" or "English" for this run
  // only; empty to follow the player's stored pick and the system locale (LanguageChoice).
  std::string language;
};

}  // namespace brevo

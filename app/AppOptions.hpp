#pragma once
// Command-line options and the settings file (settings.json in the data folder). The command line
// wins over the file; the file wins over the built-in defaults.
#include <cstdint>
#include <optional>
#include <string>

namespace brevo::app {

struct AppOptions {
  bool headless = false;
  std::int64_t frames = -1;  // stop after this many frames; -1 runs until the window closes
  std::string dataDir;
  std::optional<std::uint32_t> seed;
  std::string logFile;
  bool verbose = false;  // information lines on the console too, and the audio back end's own
  std::string assetsDir;
  std::string ads = "always";  // always | never | random
  float adSeconds = 3.0f;
  std::string serverConfigUrl;
  std::string feedbackEmail;
  std::string screenshot;  // write a PNG of the last frame here
  std::string scene;  // start in this scene instead of the boot scene (designers' previews)
  bool autoplay = false;
  std::string bot = "steer";  // steer | idle: which bot --autoplay starts
  bool debug = false;  // the developers' tools: the store-wiping clear buttons and the level select
  int firstLevel = 1;
  int lastLevel = 10;
  int width = 540;
  int height = 960;
  int fpsCap = 60;        // frames per second at most in a window; 0 for no cap
  bool showFps = false;   // the frame-time read-out from the start (F3 toggles it)
  bool renderTiming = false;  // finish each render pass to time it on the GL; log the times at the end
  std::optional<int> msaa;    // anti-aliasing samples the player chose; unset: the quality level's and the driver's
  std::string previewDialog;  // open this dialog template over the game view with sample data
  std::string dumpUi;         // write the visible texts and buttons here at the last frame
  std::string lang;       // zh | en for this run; empty: the stored pick, else the locale
  std::string recordFile;  // write every input of this run here
  std::string replayFile;  // play a recorded run back instead of taking input
  std::string startTime;   // "YYYY-MM-DD HH:MM[:SS]": the game's local clock starts there
  // Which settings the command line gave (the settings file does not override those).
  bool adsGiven = false;
  bool adSecondsGiven = false;
  bool urlGiven = false;
  bool sizeGiven = false;  // --width or --height: the remembered window size is not used
};

// Parses argv; returns nullopt with exitCode set when the program should stop (--help, errors).
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode);

// Reads settings.json from the data folder into options the command line left unset. A broken
// file is logged and ignored.
void ApplySettingsFile(AppOptions& options, const std::string& path);

}  // namespace brevo::app

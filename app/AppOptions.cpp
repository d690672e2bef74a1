/*
 * Builds the AppOptions that a run of the game is started with, in two passes over one struct.
 * ParseOptions goes first: it fills the struct from argv and notes in the ...Given flags which
 * settings the user typed. GameHost::Run later passes the same struct to ApplySettingsFile, once
 * the data folder that holds the file is settled, and those flags keep the file from replacing
 * typed values. Bad arguments end the program, while a bad settings file only costs the settings
 * it got wrong.
 */
#include "app/AppOptions.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

namespace brevo::app {

// CLI11 writes straight into the fields of o, so an option left out keeps the initial value from
// the struct. exitCode is written only on the paths that return nullopt.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode) {
  AppOptions o;
  CLI::App cli{"Brevo: slice fruit with a spinning blade"};
  cli.footer("brevo sim --help: play bot sessions headless and write a balancing report");
  cli.add_flag("--headless", o.headless, "Run without a window: null renderer, fixed frame time, no sleeping");
  // The check refuses negative numbers, so the -1 that means no limit can only come from leaving
  // the option out; 0 is accepted and runs no frames.
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", o.dataDir, "Folder for the profile store and every file the game writes "
                                          "(default $XDG_DATA_HOME/brevo)");
  cli.add_option("--seed", o.seed, "Fix the engine's random source");
  cli.add_option("--log-file", o.logFile, "Also write the log to this file (it always takes every line)");
  cli.add_flag("--verbose", o.verbose, "Show information lines on the console, not only warnings and errors");
  cli.add_option("--assets-dir", o.assetsDir, "Read the game's assets from this folder");
  // The returned pointer is kept so that count() can tell after parsing whether the option was
  // typed. Comparing with the default would not do: a typed "--ads always" must still beat "never"
  // in the file.
  auto* ads = cli.add_option("--ads", o.ads, "Desktop adverts: always ready, never ready, or random")
                  ->check(CLI::IsMember({"always", "never", "random"}));
  auto* adSeconds = cli.add_option("--ad-seconds", o.adSeconds, "Length of a desktop advert in seconds")
                        ->check(CLI::PositiveNumber);
  auto* url = cli.add_option("--server-config-url", o.serverConfigUrl, "Where the server configuration is fetched");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame (with --frames N: frame N) and exit");
  cli.add_option("--scene", o.scene, "Start in this scene (a scene file under assets/Scenes) to preview it");
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play (through the same touches a player makes)");
  cli.add_option("--bot", o.bot, "Which bot --autoplay starts: steer (the default) or idle (the starting drag only, "
                              "never steers)")
      ->check(CLI::IsMember({"steer", "idle"}));
  cli.add_flag("--debug", o.debug, "Developers' tools: the clear buttons that wipe the stored profile and settings, and the level select");
  // Bound by reference, so it has to live until cli.parse has run; the A-B form is taken apart
  // after that.
  std::string levels;
  auto* levelsOpt = cli.add_option("--levels", levels, "Levels the bot plays, e.g. 1-10 (default 1-10)");
  auto* width = cli.add_option("--width", o.width, "Window width (at least 360; default the last run's, or 540)")
                   ->check(CLI::Range(200, 4000));
  auto* height = cli.add_option("--height", o.height, "Window height (at least 360; default the last run's, or 960)")
                    ->check(CLI::Range(200, 4000));
  cli.add_option("--fps-cap", o.fpsCap, "At most this many frames per second in a window (default 60, 0 for none)")
      ->check(CLI::Range(0, 1000));
  cli.add_option("--preview-dialog", o.previewDialog,
                 "Open this dialog template over the game view with sample data (ResultView, SettingView, ...)");
  cli.add_option("--dump-ui", o.dumpUi,
                 "At the last frame, write every visible text and button (name, rectangle in window pixels) as JSON");
  cli.add_option("--lang", o.lang, "Play in this language for this run: zh (Chinese) or en (English); by default "
                                  "the language picked in the settings, else the system locale's")
      ->check(CLI::IsMember({"zh", "en"}));
  cli.add_flag("--show-fps", o.showFps, "Show the average and worst frame time of the last second (F3 toggles it)");
  cli.add_flag("--render-timing", o.renderTiming,
               "Time each render pass on the GL too (waits for each; slower): shown by F3, logged at the end "
               "(--verbose)");
  // The field is an optional, so a typed 0 (off) stays distinct from no choice at all, where
  // GameHost leaves the anti-aliasing setting alone.
  cli.add_option("--msaa", o.msaa,
                 "Anti-aliasing samples: 0 (off), 2, 4 or 8 (default 4 on a graphics card, off on a software "
                 "rasteriser)")
      ->check(CLI::IsMember({0, 2, 4, 8}));
  auto* record = cli.add_option("--record", o.recordFile,
                                 "Write every input of this run (touches, keys, focus, frame times) to FILE to replay it");
  cli.add_option("--replay", o.replayFile, "Play the run recorded in FILE back, frame by frame; your own input is ignored")
      ->excludes(record);
  cli.add_option("--start-time", o.startTime,
                 "Start the game's clock at this local date and time (YYYY-MM-DD HH:MM[:SS]); it then follows the "
                 "frames");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives here too, as CLI11 throws for it. exit() prints the help or the error and
    // returns the matching code, 0 for help.
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  if (levelsOpt->count() > 0) {
    int a = 0, b = 0;
    char dash = 0;
    std::istringstream in(levels);
    if (!(in >> a)) {
      std::cerr << "--levels: expected A-B or A, got \"" << levels << "\"\n";
      exitCode = 2;
      return std::nullopt;
    }
    b = a;
    // A lone "5" has no character left for dash, so the condition stops there and b stays 5. "3-7"
    // gives a = 3 and b = 7, while "3,7" and "3-" are refused.
    if (in >> dash && (dash != '-' || !(in >> b))) {
      std::cerr << "--levels: expected A-B or A, got \"" << levels << "\"\n";
      exitCode = 2;
      return std::nullopt;
    }
    // Refuses "0-4" and "7-3". RunHeadless relies on this order: it multiplies lastLevel -
    // firstLevel + 1 into its frame limit, so 1-10 allows 10 * 400 * 60 = 240000 frames.
    if (a < 1 || b < a) {
      std::cerr << "--levels: the range must start at 1 or more and not run backwards\n";
      exitCode = 2;
      return std::nullopt;
    }
    o.firstLevel = a;
    o.lastLevel = b;
  }
  o.adsGiven = ads->count() > 0;
  o.adSecondsGiven = adSeconds->count() > 0;
  o.urlGiven = url->count() > 0;
  // Either option alone drops the remembered size, and the other side then takes its default:
  // "--width 800" asks for 800 x 960.
  o.sizeGiven = width->count() > 0 || height->count() > 0;
  return o;
}

void ApplySettingsFile(AppOptions& o, const std::string& path) {
  std::ifstream in(path);
  if (!in) return;  // no settings file: defaults
  nlohmann::json j;
  try {
    j = engine::ParseJson(engine::ReadAllText(in));
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Error("settings file {} is not valid JSON, ignored: {}", path, e.what());
    return;
  }
  // contains() is false for anything but an object, so without this check a file holding an array
  // would be passed over with no message.
  if (!j.is_object()) {
    engine::Log::Error("settings file {} is not a JSON object, ignored", path);
    return;
  }
  // A locked or missing key is skipped silently and a value of the wrong type is logged; in each
  // case the field keeps what it had, and the remaining keys are still read.
  auto readString = [&](const char* key, std::string& into, bool locked) {
    if (locked || !j.contains(key)) return;
    if (j[key].is_string()) {
      into = j[key].get<std::string>();
    } else {
      engine::Log::Error("settings file {}: \"{}\" must be a string, ignored", path, key);
    }
  };
  readString("serverConfigUrl", o.serverConfigUrl, o.urlGiven);
  readString("feedbackEmail", o.feedbackEmail, false);
  readString("ads", o.ads, o.adsGiven);
  // A typed value has already passed the same list in ParseOptions, so only a word from the file
  // can fail here.
  if (o.ads != "always" && o.ads != "never" && o.ads != "random") {
    engine::Log::Error("settings file {}: \"ads\" must be always, never or random; using always", path);
    o.ads = "always";
  }
  if (!o.adSecondsGiven && j.contains("adSeconds")) {
    // The type test must come first: get<double>() throws on a string, and this is outside the try
    // block. Zero and negative lengths are refused, as on the command line.
    if (j["adSeconds"].is_number() && j["adSeconds"].get<double>() > 0) {
      o.adSeconds = j["adSeconds"].get<float>();
    } else {
      engine::Log::Error("settings file {}: \"adSeconds\" must be a positive number, ignored", path);
    }
  }
}

}  // namespace brevo::app

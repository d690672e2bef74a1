#pragma once
// Owns the engine for one run of the program: data folder, store, scenes, and the main loop in a
// window or headless.
#include "app/AppOptions.hpp"
#include "app/RunTape.hpp"
#include "app/WindowSettings.hpp"

#include <memory>
#include <optional>

namespace engine {
class Engine;
}

namespace brevo {
class GameRoot;
}

namespace brevo::app {

class GameHost {
 public:
  explicit GameHost(AppOptions options);
  // Runs until the window closes, --frames is reached or the process is asked to stop; returns the
  // process exit code.
  int Run();

 private:
  bool OpenWindow();
  void CloseWindow();
  int RunHeadless();
  int RunWindowed();
  // In a web page: hands the engine and the game to the page's frame callback and returns at
  // once; they are taken down when the loop ends.
  void RunInPage(std::unique_ptr<engine::Engine> engine, std::unique_ptr<std::optional<GameRoot>> root);
  // F11: full screen; F3: the frame-time read-out.
  void HandleWindowKeys();
  // --dump-ui: the visible interface of the last frame; false when it could not be written.
  bool DumpUi(int width, int height) const;
  // The window's place and full-screen state from the last run, and back into settings.json.
  void RestoreWindowState();
  void SaveWindowState();
  // Starts the recording or the replay once the screen is known; false when it cannot.
  bool BeginTape();
  // A fixed game clock moves with the frames: time rules see the time a player would.
  void AdvanceClock(float dt);

  AppOptions options_;
  // The last place and size seen outside full screen: what a full-screen run saves.
  WindowSettings window_;
  RunTape tape_;
  RunTape::Start start_;
  bool clockFixed_ = false;
  double clockSimulatedMillis_ = 0.0;
  std::int64_t clockAdvancedMillis_ = 0;
};

}  // namespace brevo::app

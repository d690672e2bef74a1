#pragma once
// Owns the engine for one run of the program: data folder, store, scenes, and the main loop in a
// window or headless.
#include "app/AppOptions.hpp"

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
  // F11: full screen; F3: the frame-time read-out.
  void HandleWindowKeys();

  AppOptions options_;
};

}  // namespace brevo::app

// Brevo's entry point: options, then the main loop in a window or headless.
#include "app/AppOptions.hpp"
#include "app/GameHost.hpp"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = brevo::app::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
#ifdef __EMSCRIPTEN__
  // In a web page the game's frames run after main has returned, and they use the host.
  auto* host = new brevo::app::GameHost(*options);
  return host->Run();
#else
  brevo::app::GameHost host(*options);
  return host.Run();
#endif
}

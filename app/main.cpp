// Brevo's entry point: options, then the main loop in a window or headless; `brevo sim` instead
// plays bot sessions for the balancing report.
#include "app/AppOptions.hpp"
#include "app/GameHost.hpp"
#ifndef __EMSCRIPTEN__
#include "app/sim/SimCommand.hpp"
#endif

#include <string_view>

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  // The balancing report runs the game as child processes; a page has neither those nor a command
  // line of its own (its arguments come from its address, see web/pre.js).
  if (argc > 1 && std::string_view(argv[1]) == "sim") return brevo::app::sim::RunSimCommand(argc - 1, argv + 1);
#endif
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

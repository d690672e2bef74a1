// Brevo's entry point: options, then the main loop in a window or headless; `brevo sim` instead
// plays bot sessions for the balancing report.
#include "app/AppOptions.hpp"
#include "app/GameHost.hpp"
#include "app/sim/SimCommand.hpp"

#include <string_view>

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "sim") return brevo::app::sim::RunSimCommand(argc - 1, argv + 1);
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

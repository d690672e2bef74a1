#pragma once
// `brevo sim`: plays bot sessions headless in parallel and writes the balancing report and its plot.
namespace brevo::app::sim {

// argv[0] is "sim"; the program's own path is found by the process itself. Returns the exit code:
// 0 when every session was sound, 1 when any failed, 2 when the options or the output folder are
// wrong.
int RunSimCommand(int argc, char** argv);

}  // namespace brevo::app::sim

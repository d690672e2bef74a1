#pragma once
// Plays the bot sessions as child processes, a few at a time, and reads their level lines as they
// come. A session that crashes, stops early or prints a line that is not a level line is kept with
// the reason; the other sessions go on.
#include "app/sim/Economy.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brevo::app::sim {

struct RunSpec {
  std::uint32_t seed = 0;
  std::vector<std::string> argv;       // the program and its arguments
  std::filesystem::path stderrFile;    // what the session logs goes here
};

struct RunOutcome {
  std::uint32_t seed = 0;
  std::vector<LevelLine> lines;
  int exitCode = -1;     // -1 when it did not exit by itself
  std::string failure;   // empty for a sound session
  bool ok() const { return failure.empty(); }
};

struct RunEvents {
  // A level line arrived (levels done so far over every session).
  std::function<void(int levelsDone)> level;
  // A session is over; `finished` sessions so far.
  std::function<void(const RunOutcome&, int finished)> runDone;
};

// Starts at most `jobs` sessions at once; each must print exactly the levels first..last in order.
// Outcomes come back in the order of `specs`.
std::vector<RunOutcome> RunSessions(const std::vector<RunSpec>& specs, int jobs, int firstLevel, int lastLevel,
                                    const RunEvents& events);

}  // namespace brevo::app::sim

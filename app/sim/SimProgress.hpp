#pragma once
// What a running `brevo sim` shows: on a terminal a bar redrawn in place (levels played over every
// session) with each failure printed above it; elsewhere, as in a log, a plain line per finished
// session.
#include "app/sim/SimRunner.hpp"

#include <ostream>

namespace brevo::app::sim {

class SimProgress {
 public:
  static constexpr int BAR_WIDTH = 30;

  SimProgress(std::ostream& out, bool terminal, int sessions, int levels);
  void Levels(int done);
  void SessionDone(const RunOutcome& outcome, int finished);
  // Ends the bar's line.
  void Finish();

 private:
  void Draw();

  std::ostream& out_;
  bool terminal_;
  int sessions_;
  int levels_;
  int levelsDone_ = 0;
  int finished_ = 0;
  int failed_ = 0;
  bool drawn_ = false;
};

}  // namespace brevo::app::sim

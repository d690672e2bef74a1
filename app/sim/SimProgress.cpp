#include "app/sim/SimProgress.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace brevo::app::sim {

SimProgress::SimProgress(std::ostream& out, bool terminal, int sessions, int levels)
    : out_(out), terminal_(terminal), sessions_(sessions), levels_(std::max(1, levels)) {
  if (terminal_) Draw();
}

void SimProgress::Levels(int done) {
  levelsDone_ = done;
  if (terminal_) Draw();
}

void SimProgress::SessionDone(const RunOutcome& r, int finished) {
  finished_ = finished;
  if (!r.ok()) ++failed_;
  int won = 0;
  for (const LevelLine& line : r.lines) won += line.won ? 1 : 0;
  const std::string what =
      r.ok() ? fmt::format("{} levels, {} won", r.lines.size(), won) : fmt::format("FAILED: {}", r.failure);
  if (terminal_) {
    // A failure stays on the screen above the bar; a sound session only moves the bar.
    if (!r.ok()) out_ << "\r\033[K" << fmt::format("run with seed {} {}\n", r.seed, what);
    Draw();
  } else {
    out_ << fmt::format("run {}/{} (seed {}): {}\n", finished, sessions_, r.seed, what) << std::flush;
  }
}

void SimProgress::Finish() {
  if (terminal_ && drawn_) out_ << "\n" << std::flush;
  drawn_ = false;
}

void SimProgress::Draw() {
  const int filled = std::clamp(levelsDone_ * BAR_WIDTH / levels_, 0, BAR_WIDTH);
  out_ << "\r\033[K[" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(BAR_WIDTH - filled), '.') << "] "
       << fmt::format("{:3}%  {}/{} levels  {}/{} runs done", levelsDone_ * 100 / levels_, levelsDone_, levels_,
                      finished_, sessions_)
       << (failed_ > 0 ? fmt::format(", {} failed", failed_) : std::string()) << std::flush;
  drawn_ = true;
}

}  // namespace brevo::app::sim

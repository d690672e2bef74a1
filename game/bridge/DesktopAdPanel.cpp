#include "game/bridge/DesktopAdPanel.hpp"

#include <algorithm>
#include <cmath>

namespace brevo {

DesktopAdPanel::DesktopAdPanel(Kind kind, float seconds)
    : kind_(kind), duration_(std::max(0.0f, seconds)), secondsLeft_(duration_) {}

int DesktopAdPanel::CountdownSeconds() const { return static_cast<int>(std::ceil(secondsLeft_)); }

void DesktopAdPanel::Skip() {
  if (!skippable() || finished_) return;
  skipped_ = true;
  finished_ = true;
}

void DesktopAdPanel::Update(float unscaledDt) {
  if (finished_) return;
  secondsLeft_ = std::max(0.0f, secondsLeft_ - std::max(0.0f, unscaledDt));
  if (secondsLeft_ <= 0.0f) finished_ = true;
}

}  // namespace brevo

#include "engine/render/RenderPassClock.hpp"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <numeric>

namespace engine {
namespace {

constexpr const char* PASS_NAMES[RENDER_PASS_COUNT] = {"clear",  "opaque",  "transparent",
                                                       "layers", "resolve", "present"};

}  // namespace

const char* RenderPassName(RenderPass pass) { return PASS_NAMES[static_cast<int>(pass)]; }

double RenderPassTimes::cpuTotal() const { return std::accumulate(cpuMillis.begin(), cpuMillis.end(), 0.0); }
double RenderPassTimes::glTotal() const { return std::accumulate(glMillis.begin(), glMillis.end(), 0.0); }

void RenderPassTimes::Add(const RenderPassTimes& other, double weight) {
  for (int i = 0; i < RENDER_PASS_COUNT; ++i) {
    cpuMillis[i] += other.cpuMillis[i] * weight;
    glMillis[i] += other.glMillis[i] * weight;
  }
  finished = finished || other.finished;
}

void RenderPassTimes::Scale(double factor) {
  for (int i = 0; i < RENDER_PASS_COUNT; ++i) {
    cpuMillis[i] *= factor;
    glMillis[i] *= factor;
  }
}

std::string RenderPassTimes::Describe() const {
  std::string out;
  for (int i = 0; i < RENDER_PASS_COUNT; ++i) {
    if (!out.empty()) out += " · ";
    out += finished ? fmt::format("{} {:.1f} ({:.1f})", PASS_NAMES[i], glMillis[i], cpuMillis[i])
                    : fmt::format("{} {:.1f}", PASS_NAMES[i], cpuMillis[i]);
  }
  return out + (finished ? " ms GL (CPU)" : " ms CPU");
}

void RenderPassClock::BeginFrame() {
  if (running_) {
    last_ = current_;
    if (!averaged_) {
      average_ = last_;
      averaged_ = true;
    } else {
      average_.Scale(1.0 - 1.0 / AVERAGE_FRAMES);
      average_.Add(last_, 1.0 / AVERAGE_FRAMES);
      average_.finished = last_.finished;
    }
  }
  current_ = {};
  current_.finished = finish_;
  running_ = true;
  lap_ = Clock::now();
}

void RenderPassClock::Lap(RenderPass pass) {
  if (!running_) return;
  const auto i = static_cast<std::size_t>(pass);
  const Clock::time_point submitted = Clock::now();
  current_.cpuMillis[i] += std::chrono::duration<double, std::milli>(submitted - lap_).count();
  if (!finish_) {
    lap_ = submitted;
    return;
  }
  glFinish();
  const Clock::time_point done = Clock::now();
  current_.glMillis[i] += std::chrono::duration<double, std::milli>(done - lap_).count();
  lap_ = done;
}

}  // namespace engine

#pragma once
// Where a drawn frame's time goes, pass by pass. The renderer starts the clock with each frame and
// ends every pass with a lap; the CPU time since the previous lap is what that pass took to
// submit. GL drivers queue work, so submission time says little about what a pass costs to draw:
// with finishing on, each lap first waits for the GL to finish (glFinish) and the time to the end
// of that wait is the pass's GL time. Waiting stalls the pipeline and slows every frame, so
// finishing is a measuring mode only and off by default.
#include <array>
#include <chrono>
#include <string>

namespace engine {

enum class RenderPass {
  Clear,        // target set-up and the clears
  Opaque,       // collecting, culling and drawing the opaque surfaces
  Transparent,  // blob shadows, blended surfaces, trails, particles, 3D text
  Layers,       // the interface layers
  Resolve,      // the multisampled target resolved into the plain one
  Present,      // the copy to the window and the swap
};
inline constexpr int RENDER_PASS_COUNT = 6;

const char* RenderPassName(RenderPass pass);

struct RenderPassTimes {
  std::array<double, RENDER_PASS_COUNT> cpuMillis{};
  std::array<double, RENDER_PASS_COUNT> glMillis{};  // zero unless finishing
  bool finished = false;                             // whether glMillis were measured

  double cpu(RenderPass p) const { return cpuMillis[static_cast<std::size_t>(p)]; }
  double gl(RenderPass p) const { return glMillis[static_cast<std::size_t>(p)]; }
  double cpuTotal() const;
  double glTotal() const;
  void Add(const RenderPassTimes& other, double weight = 1.0);
  void Scale(double factor);
  // "opaque 1.2 · layers 0.4 · ..." in ms: CPU times, or GL times (CPU in brackets) when finished.
  std::string Describe() const;
};

class RenderPassClock {
 public:
  // Frames the running average of average() spans, roughly.
  static constexpr double AVERAGE_FRAMES = 30.0;

  void SetFinishEachPass(bool on) { finish_ = on; }
  bool finishEachPass() const { return finish_; }

  // Starts a frame: the times of the frame before become lastFrame() and join average().
  void BeginFrame();
  // Ends the pass that ran since the previous lap (or the frame's start). A pass may lap more than
  // once a frame (one camera after another); its times add up.
  void Lap(RenderPass pass);

  // The last complete frame.
  const RenderPassTimes& lastFrame() const { return last_; }
  // A running average over the last frames, steady enough to read.
  const RenderPassTimes& average() const { return average_; }

 private:
  using Clock = std::chrono::steady_clock;
  bool finish_ = false;
  bool running_ = false;
  bool averaged_ = false;
  Clock::time_point lap_{};
  RenderPassTimes current_, last_, average_;
};

}  // namespace engine

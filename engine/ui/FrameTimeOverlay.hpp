#pragma once
// A small frame-time read-out over everything (F3, --show-fps): the average and the worst frame
// of the last second, and the frames per second that makes; when drawing with GL, also the
// renderer's time per pass (Renderer::passClock). Frame time is the wall time from one frame to
// the next, so a frame cap or a slow driver both show in it.
#include "engine/core/Engine.hpp"
#include "engine/render/Renderer2D.hpp"

#include <deque>
#include <string>

namespace engine {

// Frame times of the last second, from each frame's wall duration.
class FrameTimes {
 public:
  static constexpr double WINDOW_SECONDS = 1.0;
  void Add(double seconds);
  double averageMillis() const;
  double worstMillis() const;
  double framesPerSecond() const;
  std::string Describe() const;  // "16.7 ms avg · 18.0 ms worst · 60 fps"

 private:
  std::deque<double> frames_;
  double total_ = 0.0;
};

class FrameTimeOverlay : public EngineService, public FrameSystem, public IRenderLayer {
 public:
  FrameTimeOverlay();
  ~FrameTimeOverlay() override;
  static FrameTimeOverlay& Get() { return Engine::Get().Service<FrameTimeOverlay>(); }

  void SetVisible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }
  const FrameTimes& times() const { return times_; }

  void Run(Stage stage, float dt) override;
  int RenderOrder() const override { return 1000; }  // over the adverts too
  void Render(Renderer2D& r2d) override;

 private:
  static constexpr float REFRESH_SECONDS = 0.25f;

  FrameTimes times_;
  bool visible_ = false;
  std::string text_;  // what is shown, refreshed every REFRESH_SECONDS
  float refreshedAt_ = 0.0f;
};

}  // namespace engine

#include "engine/ui/FrameTimeOverlay.hpp"

#include "engine/core/Time.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/Renderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimes::Add(double seconds) {
  if (!(seconds > 0.0)) return;  // the zero frame after a pause is not a frame time
  frames_.push_back(seconds);
  total_ += seconds;
  // Keep the frames that make up the last second (at least one).
  while (frames_.size() > 1 && total_ - frames_.front() >= WINDOW_SECONDS) {
    total_ -= frames_.front();
    frames_.pop_front();
  }
}

double FrameTimes::averageMillis() const { return frames_.empty() ? 0.0 : total_ * 1000.0 / frames_.size(); }

double FrameTimes::worstMillis() const {
  return frames_.empty() ? 0.0 : *std::max_element(frames_.begin(), frames_.end()) * 1000.0;
}

double FrameTimes::framesPerSecond() const { return total_ > 0.0 ? frames_.size() / total_ : 0.0; }

std::string FrameTimes::Describe() const {
  return fmt::format("{:.1f} ms avg · {:.1f} ms worst · {:.0f} fps", averageMillis(), worstMillis(),
                     std::round(framesPerSecond()));
}

FrameTimeOverlay::FrameTimeOverlay() {
  Engine::Get().AddSystem(Stage::EndOfFrame, this);
  Renderer::Get().AddLayer(this);
}

FrameTimeOverlay::~FrameTimeOverlay() {
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
  if (Renderer* r = Renderer::TryGet()) r->RemoveLayer(this);
}

void FrameTimeOverlay::Run(Stage, float) { times_.Add(Time::unscaledDeltaTime()); }

void FrameTimeOverlay::Render(Renderer2D& r2d) {
  if (!visible_) return;
  TextStyle style;
  style.size = 18;
  style.color = {1.0f, 1.0f, 0.6f, 1.0f};
  const TextImage image = FontCache::Get().Render(times_.Describe(), style);
  if (!image.texture) return;
  const float pad = 6.0f;
  r2d.DrawQuad({pad, pad, image.width + 2 * pad, image.height + 2 * pad}, nullptr, {}, {0.0f, 0.0f, 0.0f, 0.6f});
  r2d.DrawQuad({2 * pad, 2 * pad, float(image.width), float(image.height)}, image.texture.get());
}

}  // namespace engine

#include "engine/ui/FrameTimeOverlay.hpp"

#include "engine/core/Time.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/Renderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int PAD = 6;

}  // namespace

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
  const Renderer* renderer = Renderer::TryGet();
  // Where a drawn frame's time goes; the null renderer draws nothing to time.
  const bool passes = renderer && renderer->gpu();
  if (passes) style.wrapWidth = std::max(0, r2d.screenWidth() - 4 * PAD);
  // New figures every frame would rasterise and upload a new text image every frame, a cost the
  // read-out would then show; a few times a second is as fast as anyone reads.
  const float now = Time::unscaledTime();
  if (text_.empty() || now - refreshedAt_ >= REFRESH_SECONDS || now < refreshedAt_) {
    text_ = times_.Describe();
    if (passes) text_ += "\n" + renderer->passClock().average().Describe();
    refreshedAt_ = now;
  }
  const TextImage image = FontCache::Get().Render(text_, style);
  if (!image.texture) return;
  constexpr float P = PAD;
  r2d.DrawQuad({P, P, image.width + 2 * P, image.height + 2 * P}, nullptr, {}, {0.0f, 0.0f, 0.0f, 0.6f});
  r2d.DrawQuad({2 * P, 2 * P, float(image.width), float(image.height)}, image.texture.get());
}

}  // namespace engine

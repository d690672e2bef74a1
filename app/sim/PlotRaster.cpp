// The plot rasterised on the CPU, with the game's own text rendering, and written as PNG by the
// writer the game's screenshots use.
#include "app/sim/EconomyPlot.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/Texture.hpp"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace brevo::app::sim {

namespace {

constexpr double DASH_ON = 8.0;
constexpr double DASH_OFF = 6.0;

class RasterPainter : public Painter {
 public:
  RasterPainter(int width, int height)
      : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 255) {}

  std::vector<std::uint8_t> Take() { return std::move(px_); }

  void FillRect(double x, double y, double w, double h, Rgb color, double opacity) override {
    const int xa = std::max(0, static_cast<int>(std::floor(x)));
    const int xb = std::min(w_, static_cast<int>(std::ceil(x + w)));
    const int ya = std::max(0, static_cast<int>(std::floor(y)));
    const int yb = std::min(h_, static_cast<int>(std::ceil(y + h)));
    for (int py = ya; py < yb; ++py) {
      const double cy = Overlap(py, y, y + h);
      for (int px = xa; px < xb; ++px) Blend(px, py, color, opacity * cy * Overlap(px, x, x + w));
    }
  }

  void Polyline(const std::vector<double>& xs, const std::vector<double>& ys, double width, Rgb color,
                bool dashed) override {
    std::vector<Segment> segments;
    for (std::size_t i = 0; i + 1 < xs.size() && i + 1 < ys.size(); ++i) {
      segments.push_back({xs[i], ys[i], xs[i + 1], ys[i + 1]});
    }
    if (dashed) segments = Dashes(segments);
    // Coverage is gathered first so that the joints between segments are not blended twice.
    const double hw = width / 2.0;
    double minX = w_, minY = h_, maxX = 0, maxY = 0;
    for (const Segment& s : segments) {
      minX = std::min({minX, s.ax, s.bx});
      maxX = std::max({maxX, s.ax, s.bx});
      minY = std::min({minY, s.ay, s.by});
      maxY = std::max({maxY, s.ay, s.by});
    }
    const int xa = std::max(0, static_cast<int>(minX - hw - 1)), xb = std::min(w_, static_cast<int>(maxX + hw + 2));
    const int ya = std::max(0, static_cast<int>(minY - hw - 1)), yb = std::min(h_, static_cast<int>(maxY + hw + 2));
    if (xa >= xb || ya >= yb) return;
    const int cw = xb - xa;
    std::vector<float> cover(static_cast<std::size_t>(cw) * (yb - ya), 0.0f);
    for (const Segment& s : segments) {
      const int sxa = std::max(xa, static_cast<int>(std::min(s.ax, s.bx) - hw - 1));
      const int sxb = std::min(xb, static_cast<int>(std::max(s.ax, s.bx) + hw + 2));
      const int sya = std::max(ya, static_cast<int>(std::min(s.ay, s.by) - hw - 1));
      const int syb = std::min(yb, static_cast<int>(std::max(s.ay, s.by) + hw + 2));
      for (int py = sya; py < syb; ++py) {
        for (int px = sxa; px < sxb; ++px) {
          const double c = std::clamp(hw + 0.5 - Distance(s, px + 0.5, py + 0.5), 0.0, 1.0);
          float& slot = cover[static_cast<std::size_t>(py - ya) * cw + (px - xa)];
          slot = std::max(slot, static_cast<float>(c));
        }
      }
    }
    for (int py = ya; py < yb; ++py) {
      for (int px = xa; px < xb; ++px) Blend(px, py, color, cover[static_cast<std::size_t>(py - ya) * cw + (px - xa)]);
    }
  }

  void Band(const std::vector<double>& xs, const std::vector<double>& top, const std::vector<double>& bottom,
            Rgb color, double opacity) override {
    if (xs.empty()) return;
    const int xa = std::max(0, static_cast<int>(std::floor(xs.front())));
    const int xb = std::min(w_, static_cast<int>(std::ceil(xs.back())));
    std::size_t i = 0;
    for (int px = xa; px < xb; ++px) {
      const double x = px + 0.5;
      while (i + 2 < xs.size() && xs[i + 1] < x) ++i;
      const double span = xs.size() > 1 ? xs[i + 1] - xs[i] : 1.0;
      const double f = xs.size() > 1 ? std::clamp((x - xs[i]) / span, 0.0, 1.0) : 0.0;
      const std::size_t j = std::min(i + 1, xs.size() - 1);
      const double t = top[i] + (top[j] - top[i]) * f;
      const double b = bottom[i] + (bottom[j] - bottom[i]) * f;
      const double lo = std::min(t, b), hi = std::max(t, b);
      for (int py = std::max(0, static_cast<int>(lo)); py < std::min(h_, static_cast<int>(std::ceil(hi)) + 1); ++py) {
        Blend(px, py, color, opacity * Overlap(py, lo, hi));
      }
    }
  }

  void Text(double x, double y, const std::string& text, int size, Rgb color, Anchor anchor, bool bold,
            bool vertical) override {
    engine::TextStyle style;
    style.size = size;
    style.bold = bold;
    style.color = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f};
    const engine::TextImage image = engine::FontCache::Get().Render(text, style);
    if (!image.texture) return;
    const std::vector<std::uint8_t>& src = image.texture->pixels();
    const int tw = image.width, th = image.height;
    const int ow = vertical ? th : tw, oh = vertical ? tw : th;  // as drawn
    const double along = anchor == Anchor::Start ? 0.0 : anchor == Anchor::Middle ? 0.5 : 1.0;
    const int left = vertical ? static_cast<int>(std::lround(x - ow / 2.0)) : static_cast<int>(std::lround(x - along * ow));
    const int topY = vertical ? static_cast<int>(std::lround(y - (1.0 - along) * oh)) : static_cast<int>(std::lround(y - oh / 2.0));
    for (int dy = 0; dy < oh; ++dy) {
      for (int dx = 0; dx < ow; ++dx) {
        // Turned a quarter left: the text reads from the bottom up.
        const int sx = vertical ? tw - 1 - dy : dx;
        const int sy = vertical ? dx : dy;
        const std::size_t at = (static_cast<std::size_t>(sy) * tw + sx) * 4;
        const Rgb ink{src[at], src[at + 1], src[at + 2]};
        Blend(left + dx, topY + dy, ink, src[at + 3] / 255.0);
      }
    }
  }

 private:
  struct Segment {
    double ax, ay, bx, by;
  };

  static double Overlap(int pixel, double from, double to) {
    return std::clamp(std::min(pixel + 1.0, to) - std::max(static_cast<double>(pixel), from), 0.0, 1.0);
  }

  static double Distance(const Segment& s, double x, double y) {
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? std::clamp(((x - s.ax) * dx + (y - s.ay) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.ax + t * dx), y - (s.ay + t * dy));
  }

  static std::vector<Segment> Dashes(const std::vector<Segment>& path) {
    std::vector<Segment> out;
    double phase = 0.0;  // distance into the current dash-and-gap period
    for (const Segment& s : path) {
      const double len = std::hypot(s.bx - s.ax, s.by - s.ay);
      double at = 0.0;
      while (at < len) {
        const bool on = phase < DASH_ON;
        const double step = std::min(len - at, on ? DASH_ON - phase : DASH_ON + DASH_OFF - phase);
        if (on && len > 0.0) {
          const double f0 = at / len, f1 = (at + step) / len;
          out.push_back({s.ax + (s.bx - s.ax) * f0, s.ay + (s.by - s.ay) * f0, s.ax + (s.bx - s.ax) * f1,
                         s.ay + (s.by - s.ay) * f1});
        }
        at += step;
        phase = std::fmod(phase + step, DASH_ON + DASH_OFF);
      }
    }
    return out;
  }

  void Blend(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0) return;
    a = std::min(a, 1.0);
    std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    p[0] = static_cast<std::uint8_t>(std::lround(p[0] + (c.r - p[0]) * a));
    p[1] = static_cast<std::uint8_t>(std::lround(p[1] + (c.g - p[1]) * a));
    p[2] = static_cast<std::uint8_t>(std::lround(p[2] + (c.b - p[2]) * a));
    p[3] = 255;
  }

  int w_, h_;
  std::vector<std::uint8_t> px_;
};

}  // namespace

std::vector<std::uint8_t> ChartPixels(const Chart& chart) {
  RasterPainter p(chart.width, chart.height());
  DrawChart(chart, p);
  return p.Take();
}

bool WriteChartPng(const Chart& chart, const std::string& path) {
  const std::vector<std::uint8_t> px = ChartPixels(chart);
  if (!stbi_write_png(path.c_str(), chart.width, chart.height(), 4, px.data(), chart.width * 4)) {
    engine::Log::Error("plot {}: cannot write the file", path);
    return false;
  }
  return true;
}

}  // namespace brevo::app::sim

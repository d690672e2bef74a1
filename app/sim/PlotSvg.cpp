// The plot as SVG: one element per thing the painter is asked to draw.
#include "app/sim/EconomyPlot.hpp"

#include <fmt/format.h>

namespace brevo::app::sim {

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

std::string Colour(Rgb c) { return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b); }

class SvgPainter : public Painter {
 public:
  std::string body;

  void FillRect(double x, double y, double w, double h, Rgb color, double opacity) override {
    body += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"{}/>\n", x, y, w,
                        h, Colour(color), Opacity("fill-opacity", opacity));
  }
  void Polyline(const std::vector<double>& xs, const std::vector<double>& ys, double width, Rgb color,
                bool dashed) override {
    body += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{:.1f}\" stroke-linejoin=\"round\"{} "
                        "points=\"{}\"/>\n",
                        Colour(color), width, dashed ? " stroke-dasharray=\"8 6\"" : "", Points(xs, ys));
  }
  void Band(const std::vector<double>& xs, const std::vector<double>& top, const std::vector<double>& bottom,
            Rgb color, double opacity) override {
    std::vector<double> px(xs), py(top);
    for (std::size_t i = xs.size(); i-- > 0;) {
      px.push_back(xs[i]);
      py.push_back(bottom[i]);
    }
    body += fmt::format("<polygon fill=\"{}\"{} points=\"{}\"/>\n", Colour(color), Opacity("fill-opacity", opacity),
                        Points(px, py));
  }
  void Text(double x, double y, const std::string& text, int size, Rgb color, Anchor anchor, bool bold,
            bool vertical) override {
    const char* a = anchor == Anchor::Start ? "start" : anchor == Anchor::Middle ? "middle" : "end";
    body += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"{}\" fill=\"{}\" text-anchor=\"{}\" "
                        "dominant-baseline=\"central\"{}{}>{}</text>\n",
                        x, y, size, Colour(color), a, bold ? " font-weight=\"bold\"" : "",
                        vertical ? fmt::format(" transform=\"rotate(-90 {:.1f} {:.1f})\"", x, y) : "",
                        Escaped(text));
  }

 private:
  static std::string Opacity(const char* name, double opacity) {
    return opacity >= 1.0 ? "" : fmt::format(" {}=\"{:.2f}\"", name, opacity);
  }
  static std::string Points(const std::vector<double>& xs, const std::vector<double>& ys) {
    std::string out;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
      out += fmt::format("{}{:.1f},{:.1f}", i ? " " : "", xs[i], ys[i]);
    }
    return out;
  }
};

}  // namespace

std::string ChartSvg(const Chart& chart) {
  SvgPainter p;
  DrawChart(chart, p);
  return fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
                     "font-family=\"sans-serif\">\n{2}</svg>\n",
                     chart.width, chart.height(), p.body);
}

}  // namespace brevo::app::sim

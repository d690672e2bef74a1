/*
 * Turns a summary of bot runs into a chart and draws it through an abstract painter. EconomyChart
 * gathers the series and price marks into three panels; DrawChart paints the background and title,
 * then stacks the panels with DrawPanel. DrawPanel picks the axis range from the data, maps levels
 * and values to positions, and layers grid, bands, bars, marks, lines and axes in that order.
 * Positions grow downwards, so a larger value has a smaller y.
 */
#include "app/sim/EconomyPlot.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace brevo::app::sim {

namespace {

constexpr int TITLE_HEIGHT = 56;
constexpr double LEFT = 96.0;
constexpr double RIGHT = 40.0;
constexpr double PLOT_TOP = 70.0;     // from the panel's top: its title and legend above
constexpr double PLOT_BOTTOM = 56.0;  // to the panel's bottom: the level numbers and the axis name
constexpr Rgb INK{30, 30, 36};
constexpr Rgb GRID{222, 224, 230};
constexpr Rgb BLUE{40, 110, 200};
constexpr Rgb ORANGE{230, 130, 20};
constexpr Rgb GREEN{50, 160, 90};
constexpr Rgb RED{200, 50, 60};
constexpr Rgb PURPLE{130, 80, 190};
constexpr int LABEL_SIZE = 15;

// A round step that cuts 0..top into at most about five parts.
double NiceStep(double top) {
  // The logarithm below needs a positive number; an axis without any height gets a step of 1.
  if (top <= 0.0) return 1.0;
  const double raw = top / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // For a top of 108, raw is 21.6 and power is 10; 10 and 20 are too small, so the step is 25.
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (f * power >= raw) return f * power;
  }
  return 10.0 * power;
}

// Thousands once the axis reaches ten thousand, on every tick of it alike.
std::string TickText(double v, bool percent, bool thousands) {
  if (percent) return fmt::format("{:.0f}%", v * 100.0);
  // 12500 becomes "12.5k", while zero stays a plain "0".
  if (thousands && v != 0.0) return fmt::format("{:g}k", v / 1000.0);
  return fmt::format("{:.0f}", v);
}

double TextWidth(const std::string& text, int size) {
  // An estimate from the number of bytes, as the painter is not asked to measure: "mean" at size
  // 15 counts as 4 * 15 * 0.56 = 33.6 wide.
  return static_cast<double>(text.size()) * size * 0.56;
}

void Legend(const Panel& panel, double x, double y, Painter& p) {
  for (const Series& s : panel.series) {
    switch (s.kind) {
      case Series::Kind::Band:
        p.FillRect(x, y - 7, 26, 14, s.color, 0.25);
        break;
      case Series::Kind::Bars:
        p.FillRect(x + 6, y - 8, 14, 16, s.color, 1.0);
        break;
      default:
        p.Polyline({x, x + 26}, {y, y}, 3.0, s.color, s.kind == Series::Kind::DashedLine);
    }
    p.Text(x + 32, y, s.label, LABEL_SIZE, INK, Painter::Anchor::Start, false, false);
    // Moves past the sample and its gap (32), the label and a space of 24, so "mean" takes 89.6.
    // Entries stay on one row, marks following the series.
    x += 32 + TextWidth(s.label, LABEL_SIZE) + 24;
  }
  for (const Mark& m : panel.marks) {
    p.Polyline({x, x + 26}, {y, y}, 2.0, m.color, true);
    p.Text(x + 32, y, m.label, LABEL_SIZE, INK, Painter::Anchor::Start, false, false);
    x += 32 + TextWidth(m.label, LABEL_SIZE) + 24;
  }
}

void DrawPanel(const Chart& c, const Panel& panel, double top, Painter& p) {
  // x0 and x1 are the plot's left and right edges, y0 its top and y1 its base line, where the
  // value 0 sits.
  const double x0 = LEFT, x1 = c.width - RIGHT;
  const double y0 = top + PLOT_TOP, y1 = top + c.panelHeight - PLOT_BOTTOM;
  p.Text(x0, top + 20, panel.title, 19, INK, Painter::Anchor::Start, true, false);
  Legend(panel, x0, top + 46, p);

  double yMax = panel.percent ? 1.0 : 0.0;
  if (!panel.percent) {
    for (const Series& s : panel.series) {
      for (double v : s.y) yMax = std::max(yMax, v);
    }
    for (const Mark& m : panel.marks) yMax = std::max(yMax, m.y);
    // Leaves some room above the highest value or mark before rounding up to a whole step.
    yMax *= 1.08;
  }
  const double step = panel.percent ? 0.25 : NiceStep(yMax);
  // A highest value of 1000 becomes 1080 with step 250, and the axis ends at 1250. If all values
  // are zero, the step is 1 and so is yMax, which keeps yAt from dividing by zero.
  if (!panel.percent) yMax = std::max(step, std::ceil(yMax / step) * step);
  // Values outside the axis are held at its edge, so a negative one is drawn on the base line.
  auto yAt = [&](double v) { return y1 - (std::clamp(v, 0.0, yMax) / yMax) * (y1 - y0); };
  // At least one slot, or a chart without levels would divide by zero.
  const int n = std::max(1, c.levels);
  const double slot = (x1 - x0) / n;
  auto xAt = [&](int i) { return x0 + (i + 0.5) * slot; };

  // Adding step repeatedly gathers rounding errors; the small margin keeps the top grid line from
  // being lost to them.
  for (double v = 0.0; v <= yMax + step * 0.01; v += step) {
    const double y = yAt(v);
    p.FillRect(x0, y - 0.5, x1 - x0, 1.0, GRID, 1.0);
    p.Text(x0 - 8, y, TickText(v, panel.percent, yMax >= 10000.0), 14, INK, Painter::Anchor::End, false, false);
  }
  // Thirty levels from 1 are labelled 1, 5, 10 and so on to 30: the first one is labelled even
  // when it is no multiple.
  const int every = n <= 20 ? 1 : n <= 50 ? 5 : 10;
  for (int i = 0; i < c.levels; ++i) {
    const int level = c.firstLevel + i;
    if (level % every != 0 && i != 0) continue;
    p.FillRect(xAt(i) - 0.5, y1, 1.0, 5.0, INK, 1.0);
    p.Text(xAt(i), y1 + 16, std::to_string(level), 14, INK, Painter::Anchor::Middle, false, false);
  }
  p.Text((x0 + x1) / 2, y1 + 40, "level", LABEL_SIZE, INK, Painter::Anchor::Middle, false, false);
  p.Text(26, (y0 + y1) / 2, panel.yLabel, LABEL_SIZE, INK, Painter::Anchor::Middle, false, true);

  std::vector<double> xs;
  for (int i = 0; i < c.levels; ++i) xs.push_back(xAt(i));
  auto ys = [&](const std::vector<double>& v) {
    std::vector<double> out;
    for (double d : v) out.push_back(yAt(d));
    return out;
  };
  // Bands first, then bars, then lines over them, so no curve hides behind a fill.
  for (const Series& s : panel.series) {
    // A band needs one upper value per level. Its lower values are not checked here, so fill lo in
    // step with y, as EconomyChart does.
    if (s.kind == Series::Kind::Band && s.y.size() == xs.size()) p.Band(xs, ys(s.y), ys(s.lo), s.color, 0.25);
  }
  for (const Series& s : panel.series) {
    if (s.kind != Series::Kind::Bars) continue;
    for (std::size_t i = 0; i < s.y.size() && i < xs.size(); ++i) {
      const double y = yAt(s.y[i]);
      // The bar is centred on its level and fills 60% of the slot, which leaves a gap between
      // neighbours.
      p.FillRect(xs[i] - slot * 0.3, y, slot * 0.6, y1 - y, s.color, 1.0);
    }
  }
  for (const Mark& m : panel.marks) {
    p.Polyline({x0, x1}, {yAt(m.y), yAt(m.y)}, 2.0, m.color, true);
  }
  for (const Series& s : panel.series) {
    if (s.kind != Series::Kind::Line && s.kind != Series::Kind::DashedLine) continue;
    // A line with a different number of points than levels is left out whole, whereas bars are
    // drawn as far as both lists reach.
    if (s.y.size() != xs.size()) continue;
    p.Polyline(xs, ys(s.y), 3.0, s.color, s.kind == Series::Kind::DashedLine);
  }
  // Drawn last, so the axes lie over the bars and bands that touch them.
  p.FillRect(x0 - 1, y0, 2.0, y1 - y0, INK, 1.0);
  p.FillRect(x0 - 1, y1 - 1, x1 - x0 + 1, 2.0, INK, 1.0);
}

}  // namespace

// Must agree with DrawChart's stacking: three panels of 300 would give 56 + 900 + 10 = 966.
int Chart::height() const { return TITLE_HEIGHT + panelHeight * static_cast<int>(panels.size()) + 10; }

Chart EconomyChart(const Summary& s) {
  Chart c;
  c.firstLevel = s.firstLevel;
  c.levels = static_cast<int>(s.levels.size());
  c.title = fmt::format("Economy of levels {}-{}: {} bot runs", s.firstLevel, s.lastLevel, s.soundSessions());
  // The last two lists are y and lo; lo is filled only for bands, whose y is the upper edge.
  Series mean{Series::Kind::Line, "mean", BLUE, {}, {}};
  Series spread{Series::Kind::Band, "least to most", BLUE, {}, {}};
  Series total{Series::Kind::Line, "total gained (mean)", BLUE, {}, {}};
  Series totalSpread{Series::Kind::Band, "least to most", BLUE, {}, {}};
  Series held{Series::Kind::DashedLine, "balance held after purchases", ORANGE, {}, {}};
  Series wins{Series::Kind::Bars, "runs that won the level", GREEN, {}, {}};
  for (const LevelSummary& l : s.levels) {
    mean.y.push_back(l.earned.mean);
    spread.y.push_back(l.earned.max);
    spread.lo.push_back(l.earned.min);
    total.y.push_back(l.cumulative.mean);
    totalSpread.y.push_back(l.cumulative.max);
    totalSpread.lo.push_back(l.cumulative.min);
    held.y.push_back(l.held.mean);
    wins.y.push_back(l.winRate());
  }
  Panel earned{"Diamonds earned per level", "diamonds", false, {spread, mean}, {}};
  Panel savings{"Diamonds from a fresh profile to the end of each level", "diamonds", false,
                {totalSpread, total, held}, {}};
  // Marks count towards the panel's highest value, so the price line stays in view even when the
  // savings are far below it.
  savings.marks.push_back({static_cast<double>(s.tables.randomUnlockCost),
                           fmt::format("random unlock ({})", s.tables.randomUnlockCost), RED});
  std::int64_t cheapest = 0;
  for (const auto& [name, costs] : s.tables.upgradeCosts) {
    // Zero stands for none found yet. Only the first price of each kind is compared: 300, 120 and
    // 500 give 120.
    if (!costs.empty() && (cheapest == 0 || costs.front() < cheapest)) cheapest = costs.front();
  }
  if (cheapest > 0) {
    savings.marks.push_back({static_cast<double>(cheapest), fmt::format("cheapest upgrade ({})", cheapest), PURPLE});
  }
  // The percent flag fixes the axis at 0 to 1 with a tick at each quarter, so rates are passed as
  // fractions.
  Panel rate{"Bot's win rate per level", "win rate", true, {wins}, {}};
  c.panels = {earned, savings, rate};
  return c;
}

void DrawChart(const Chart& chart, Painter& p) {
  // Painted first, as it covers the whole chart and would hide anything drawn before it.
  p.FillRect(0, 0, chart.width, chart.height(), Rgb{255, 255, 255}, 1.0);
  p.Text(LEFT, TITLE_HEIGHT / 2.0 + 4, chart.title, 24, INK, Painter::Anchor::Start, true, false);
  for (std::size_t i = 0; i < chart.panels.size(); ++i) {
    DrawPanel(chart, chart.panels[i], TITLE_HEIGHT + static_cast<double>(i) * chart.panelHeight, p);
  }
}

}  // namespace brevo::app::sim

#pragma once
// The report's plot: panels of curves over the levels, drawn once through a painter that either
// writes SVG or rasterises into pixels for the PNG.
#include "app/sim/SimSummary.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace brevo::app::sim {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct Series {
  enum class Kind { Line, DashedLine, Band, Bars } kind = Kind::Line;
  std::string label;
  Rgb color;
  std::vector<double> y;   // one value per level; the band's upper edge
  std::vector<double> lo;  // the band's lower edge
};

// A level the panel marks across its width (a price, say).
struct Mark {
  double y = 0.0;
  std::string label;
  Rgb color;
};

struct Panel {
  std::string title;
  std::string yLabel;
  bool percent = false;  // values are 0..1, shown as 0..100 %
  std::vector<Series> series;
  std::vector<Mark> marks;
};

struct Chart {
  std::string title;
  int firstLevel = 1;
  int levels = 0;
  int width = 1200;
  int panelHeight = 360;
  std::vector<Panel> panels;
  int height() const;
};

// What every back end can draw. Coordinates in pixels from the top left; text is placed by the
// middle of its height.
class Painter {
 public:
  enum class Anchor { Start, Middle, End };
  virtual ~Painter() = default;
  virtual void FillRect(double x, double y, double w, double h, Rgb color, double opacity) = 0;
  virtual void Polyline(const std::vector<double>& xs, const std::vector<double>& ys, double width, Rgb color,
                        bool dashed) = 0;
  // The area between two edges over the same xs.
  virtual void Band(const std::vector<double>& xs, const std::vector<double>& top, const std::vector<double>& bottom,
                    Rgb color, double opacity) = 0;
  virtual void Text(double x, double y, const std::string& text, int size, Rgb color, Anchor anchor, bool bold,
                    bool vertical) = 0;
};

Chart EconomyChart(const Summary& s);
void DrawChart(const Chart& chart, Painter& painter);

std::string ChartSvg(const Chart& chart);
// RGBA rows, top first.
std::vector<std::uint8_t> ChartPixels(const Chart& chart);
// Through the same PNG writer as the game's screenshots; false when the file cannot be written.
bool WriteChartPng(const Chart& chart, const std::string& path);

}  // namespace brevo::app::sim

#include "engine/geometry/PolygonTriangulator.hpp"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

using engine::PolygonTriangulator;

struct Outline {
  std::vector<glm::dvec2> points;
  std::vector<std::uint32_t> loop;  // all the points in turn
};

Outline FromPoints(std::vector<glm::dvec2> points) {
  Outline o{std::move(points), {}};
  for (std::uint32_t i = 0; i < o.points.size(); ++i) o.loop.push_back(i);
  return o;
}

// n points round the origin counter-clockwise, at a radius that may vary from point to point.
Outline Round(int n, const std::function<double(int)>& radius) {
  std::vector<glm::dvec2> points;
  for (int k = 0; k < n; ++k) {
    const double a = glm::two_pi<double>() * k / n;
    points.push_back(radius(k) * glm::dvec2(std::cos(a), std::sin(a)));
  }
  return FromPoints(std::move(points));
}

Outline Reversed(Outline o) {
  std::reverse(o.loop.begin(), o.loop.end());
  return o;
}

double Cross(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// ---- loops a fan from the centroid covers exactly ----

struct FanCase {
  std::string name;
  std::function<Outline()> make;
};

const std::vector<FanCase> FAN_CASES = {
    {"RegularHexagon", [] { return Round(6, [](int) { return 1.0; }); }},
    // Points along straight sides, as cuts through a box give.
    {"SquareWithPointsAlongItsSides",
     [] { return FromPoints({{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0.5, 1}, {-0.5, 1}, {-1, 1}, {-1, 0}}); }},
    // Every other point dented in a little, as the cut through a lumpy fruit gives: ear clipping
    // would have dozens of reflex points to look at, the fan none.
    {"NearlyConvexWithShallowDents", [] { return Round(96, [](int k) { return k % 2 ? 0.98 : 1.0; }); }},
    {"Clockwise", [] { return Reversed(Round(7, [](int k) { return 1.0 + 0.1 * (k % 3); })); }},
};

class FanFromCentroidTest : public ::testing::TestWithParam<FanCase> {};

TEST_P(FanFromCentroidTest, GivesOneTriangleAnEdgeFromInsideTurningLikeTheLoop) {
  const Outline o = GetParam().make();
  const auto centre = static_cast<std::uint32_t>(o.points.size());
  std::vector<std::uint32_t> out = {7, 7, 7};  // kept: the fan is appended
  const auto c = PolygonTriangulator::FanFromCentroid(o.points, o.loop, centre, out);
  ASSERT_TRUE(c.has_value());
  ASSERT_EQ(out.size(), 3 + 3 * o.loop.size());
  EXPECT_EQ(out[0], 7u);
  const double area = PolygonTriangulator::SignedArea2(o.points, o.loop) / 2.0;
  std::vector<glm::dvec2> all = o.points;
  all.push_back(*c);
  double sum = 0.0;
  for (std::size_t t = 3; t < out.size(); t += 3) {
    EXPECT_EQ(out[t], centre);
    const double a = Cross(all[out[t]], all[out[t + 1]], all[out[t + 2]]) / 2.0;
    EXPECT_GT(a * area, 0.0) << "triangle " << t / 3 << " turns the wrong way";
    sum += a;
  }
  EXPECT_NEAR(sum, area, 1e-12 * std::abs(area));
  // Each edge of the loop is an edge of one triangle, run the loop's way.
  for (std::size_t i = 0; i < o.loop.size(); ++i) {
    const std::uint32_t from = o.loop[(i + o.loop.size() - 1) % o.loop.size()], to = o.loop[i];
    int found = 0;
    for (std::size_t t = 3; t < out.size(); t += 3) found += out[t + 1] == from && out[t + 2] == to;
    EXPECT_EQ(found, 1) << "edge " << from << " -> " << to;
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, FanFromCentroidTest, ::testing::ValuesIn(FAN_CASES),
                         [](const auto& info) { return info.param.name; });

// ---- loops it must leave to ear clipping ----

const std::vector<FanCase> NO_FAN_CASES = {
    // The U: its centroid lies in the notch, outside the loop.
    {"ConcaveU", [] { return FromPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}); }},
    // A thick C: the centroid lies in its hollow, which the inner arc faces away from.
    {"CShape",
     [] {
       std::vector<glm::dvec2> points;
       for (int k = 0; k <= 20; ++k) {
         const double a = glm::radians(30.0 + 15.0 * k);
         points.push_back({std::cos(a), std::sin(a)});
       }
       for (int k = 20; k >= 0; --k) {
         const double a = glm::radians(30.0 + 15.0 * k);
         points.push_back({0.7 * std::cos(a), 0.7 * std::sin(a)});
       }
       return FromPoints(std::move(points));
     }},
    // A square with a thin slot from its right side: the centroid lies inside, but the slot's far
    // side is hidden behind its near side.
    {"SquareWithASlot",
     [] { return FromPoints({{-1, -1}, {1, -1}, {1, 0.1}, {-0.5, 0.1}, {-0.5, 0.2}, {1, 0.2}, {1, 1}, {-1, 1}}); }},
    // Every edge seen turning the same way, but the loop goes round the centroid twice.
    {"Pentagram",
     [] {
       Outline o = Round(5, [](int) { return 1.0; });
       o.loop = {0, 2, 4, 1, 3};
       return o;
     }},
    {"NoArea", [] { return FromPoints({{0, 0}, {1, 1}, {2, 2}, {3, 3}}); }},
    {"TwoPoints", [] { return FromPoints({{0, 0}, {1, 0}}); }},
};

class NoFanFromCentroidTest : public ::testing::TestWithParam<FanCase> {};

TEST_P(NoFanFromCentroidTest, GivesNothingAndLeavesTheOutput) {
  const Outline o = GetParam().make();
  std::vector<std::uint32_t> out = {7, 7, 7};
  EXPECT_FALSE(PolygonTriangulator::FanFromCentroid(o.points, o.loop, static_cast<std::uint32_t>(o.points.size()), out).has_value());
  EXPECT_EQ(out, (std::vector<std::uint32_t>{7, 7, 7}));
}

INSTANTIATE_TEST_SUITE_P(Loops, NoFanFromCentroidTest, ::testing::ValuesIn(NO_FAN_CASES),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brevo::test

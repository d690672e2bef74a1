#include "engine/geometry/PolygonTriangulator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Relative turn below which three points count as collinear.
constexpr double FLAT = 1e-9;

struct Node {
  std::uint32_t id;
  glm::dvec2 p;
  int prev;
  int next;
  bool reflex = false;  // or flat: only such points can lie inside an ear
  bool removed = false;
};

double Cross(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inclusive of the edges: a point on the diagonal of an ear must stop the clip.
bool InTriangle(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c, const glm::dvec2& p) {
  return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

bool InLoop(const std::vector<glm::dvec2>& pts, const std::vector<std::uint32_t>& loop, const glm::dvec2& p) {
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const glm::dvec2& a = pts[loop[i]];
    const glm::dvec2& b = pts[loop[j]];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

class Clipper {
 public:
  Clipper(const std::vector<glm::dvec2>& pts, std::vector<std::uint32_t>& out) : pts_(pts), out_(out) {}

  // Links a loop as a ring, in the order given or reversed; returns one of its nodes.
  int AddRing(const std::vector<std::uint32_t>& loop, bool reverse) {
    const int first = static_cast<int>(nodes_.size());
    const int n = static_cast<int>(loop.size());
    nodes_.reserve(nodes_.size() + loop.size() + 2);
    for (int k = 0; k < n; ++k) {
      const std::uint32_t id = loop[static_cast<std::size_t>(reverse ? n - 1 - k : k)];
      nodes_.push_back({id, pts_[id], first + (k + n - 1) % n, first + (k + 1) % n, false, false});
    }
    return first;
  }

  // Joins a hole ring (clockwise) into the outline ring (counter-clockwise) through a bridge from
  // the hole's rightmost point to a point of the outline it can see.
  bool Bridge(int outer, int hole) {
    int m = hole;
    for (int i = nodes_[hole].next; i != hole; i = nodes_[i].next) {
      if (nodes_[i].p.x > nodes_[m].p.x) m = i;
    }
    const int p = FindVisible(outer, nodes_[m].p);
    if (p < 0) return false;
    const int m2 = Copy(m), p2 = Copy(p);
    const int mPrev = nodes_[m].prev, pNext = nodes_[p].next;
    Link(p, m);
    Link(mPrev, m2);
    Link(m2, p2);
    Link(p2, pNext);
    return true;
  }

  // Clips ears until one triangle is left. Strictly convex ears first, flat ones only when no
  // convex ear is left, and a forced clip only when nothing else is possible (never expected on
  // clean outlines, but it keeps the loop finite on bad ones).
  bool Clip(int start) {
    int count = 1;
    for (int i = nodes_[start].next; i != start; i = nodes_[i].next) ++count;
    // Clipping an ear only ever turns its neighbours convex, so the reflex list made once stays a
    // superset and the ear test need not look at any convex point.
    int i = start;
    do {
      UpdateReflex(i);
      if (nodes_[i].reflex) reflex_.push_back(i);
      i = nodes_[i].next;
    } while (i != start);
    // By x, so that an ear looks only at the reflex points within its own x range.
    std::sort(reflex_.begin(), reflex_.end(), [&](int a, int b) { return nodes_[a].p.x < nodes_[b].p.x; });
    sorted_ = reflex_.size();
    bool clean = true;
    int cur = start, stall = 0, mode = 0;
    while (count > 3) {
      if (IsEar(cur, mode)) {
        const int next = nodes_[cur].next, prev = nodes_[cur].prev;
        Emit(prev, cur, next);
        Link(prev, next);
        nodes_[cur].removed = true;
        UpdateReflex(prev);
        UpdateReflex(next);
        // Each clip can make up to three entries stale; compact once they are a fair share.
        stale_ += 3;
        if (stale_ * 4 > sorted_ + 16) CompactReflex();
        --count;
        // Stepping past the new corner spreads the ears round the ring instead of fanning them from
        // one point: fan triangles grow long and every ear test then scans more reflex points.
        cur = nodes_[next].next;
        stall = 0;
        mode = 0;
        continue;
      }
      cur = nodes_[cur].next;
      if (++stall > count) {
        stall = 0;
        if (++mode == 2) clean = false;
      }
    }
    Emit(nodes_[cur].prev, cur, nodes_[cur].next);
    return clean;
  }

 private:
  int Copy(int i) {
    nodes_.push_back(nodes_[static_cast<std::size_t>(i)]);
    return static_cast<int>(nodes_.size()) - 1;
  }
  void Link(int a, int b) {
    nodes_[a].next = b;
    nodes_[b].prev = a;
  }
  void UpdateReflex(int i) {
    const bool was = nodes_[i].reflex;
    const glm::dvec2 &a = nodes_[nodes_[i].prev].p, &b = nodes_[i].p, &c = nodes_[nodes_[i].next].p;
    const double cr = Cross(a, b, c);
    // Turns within rounding of straight are not reflex: cut points along a smooth outline are
    // nearly collinear by the dozen, and only a real dent can hide a point inside an ear.
    const glm::dvec2 ab = b - a, bc = c - b;
    nodes_[i].reflex = cr == 0.0 || (cr < 0.0 && cr * cr > FLAT * FLAT * glm::dot(ab, ab) * glm::dot(bc, bc));
    if (nodes_[i].reflex && !was && !reflex_.empty()) reflex_.push_back(i);  // only after a forced clip
  }
  void Emit(int a, int b, int c) {
    out_.push_back(nodes_[a].id);
    out_.push_back(nodes_[b].id);
    out_.push_back(nodes_[c].id);
  }
  // Drops clipped and no longer reflex points from the sorted part of the list, keeping its order,
  // so that ear tests stop stepping over them. A point that turns reflex again (only after a forced
  // clip) is appended anew by UpdateReflex.
  void CompactReflex() {
    const auto last = reflex_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    const auto kept = std::remove_if(reflex_.begin(), last, [&](int j) { return nodes_[j].removed || !nodes_[j].reflex; });
    sorted_ = static_cast<std::size_t>(kept - reflex_.begin());
    reflex_.erase(kept, last);
    stale_ = 0;
  }

  bool IsEar(int b, int mode) const {
    if (mode >= 2) return true;
    const int a = nodes_[b].prev, c = nodes_[b].next;
    const glm::dvec2 &pa = nodes_[a].p, &pb = nodes_[b].p, &pc = nodes_[c].p;
    const double cr = Cross(pa, pb, pc);
    if (mode == 1) return cr >= -FLAT * glm::length(pb - pa) * glm::length(pc - pb);
    if (cr <= 0.0) return false;
    const glm::dvec2 lo = glm::min(pa, glm::min(pb, pc)), hi = glm::max(pa, glm::max(pb, pc));
    auto blocks = [&](int j) {
      const glm::dvec2& q = nodes_[j].p;
      if (q.x < lo.x || q.y < lo.y || q.x > hi.x || q.y > hi.y) return false;
      if (nodes_[j].removed || !nodes_[j].reflex || j == a || j == b || j == c) return false;
      if (q == pa || q == pb || q == pc) return false;
      return InTriangle(pa, pb, pc, q);
    };
    const auto first = reflex_.begin(), last = reflex_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    auto it = std::lower_bound(first, last, lo.x, [&](int j, double x) { return nodes_[j].p.x < x; });
    for (; it != last && nodes_[*it].p.x <= hi.x; ++it) {
      if (blocks(*it)) return false;
    }
    // Points that turned reflex after a forced clip, unsorted.
    for (auto rest = last; rest != reflex_.end(); ++rest) {
      if (blocks(*rest)) return false;
    }
    return true;
  }

  // The outline point to bridge to from m: the nearest edge hit by a ray towards +x, then its
  // rightmost end, unless a reflex point inside the triangle so formed hides it.
  int FindVisible(int outer, const glm::dvec2& m) const {
    double bestX = std::numeric_limits<double>::infinity();
    int candidate = -1;
    int i = outer;
    do {
      const int j = nodes_[i].next;
      const glm::dvec2 &a = nodes_[i].p, &b = nodes_[j].p;
      if (a.y != b.y && ((a.y <= m.y && m.y <= b.y) || (b.y <= m.y && m.y <= a.y))) {
        const double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x >= m.x && x < bestX) {
          bestX = x;
          candidate = a.x > b.x ? i : j;
        }
      }
      i = j;
    } while (i != outer);
    if (candidate < 0) return -1;
    const glm::dvec2 hit(bestX, m.y);
    const glm::dvec2 pc = nodes_[candidate].p;
    if (pc == hit) return candidate;
    int best = candidate;
    double bestTan = std::numeric_limits<double>::infinity(), bestDist = bestTan;
    i = outer;
    do {
      const glm::dvec2& q = nodes_[i].p;
      const bool reflex = Cross(nodes_[nodes_[i].prev].p, q, nodes_[nodes_[i].next].p) <= 0.0;
      const bool inside = m.y < pc.y ? InTriangle(m, hit, pc, q) : InTriangle(m, pc, hit, q);
      if (i != candidate && reflex && inside && q.x >= m.x && q != m) {
        const double t = std::abs(q.y - m.y) / std::max(q.x - m.x, 1e-300);
        const double dist = glm::length(q - m);
        if (t < bestTan || (t == bestTan && dist < bestDist)) {
          best = i;
          bestTan = t;
          bestDist = dist;
        }
      }
      i = nodes_[i].next;
    } while (i != outer);
    return best;
  }

  const std::vector<glm::dvec2>& pts_;
  std::vector<std::uint32_t>& out_;
  std::vector<Node> nodes_;
  std::vector<int> reflex_;
  std::size_t sorted_ = 0;
  std::size_t stale_ = 0;
};

}  // namespace

double PolygonTriangulator::SignedArea2(const std::vector<glm::dvec2>& points, const std::vector<std::uint32_t>& loop) {
  double a = 0.0;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const glm::dvec2& p = points[loop[j]];
    const glm::dvec2& q = points[loop[i]];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

std::optional<glm::dvec2> PolygonTriangulator::FanFromCentroid(const std::vector<glm::dvec2>& points,
                                                               const std::vector<std::uint32_t>& loop, std::uint32_t centre,
                                                               std::vector<std::uint32_t>& out) {
  const std::size_t n = loop.size();
  if (n < 3) return std::nullopt;
  // Area and centroid relative to the loop's first point, which keeps the sums small.
  const glm::dvec2 origin = points[loop[0]];
  double area2 = 0.0;
  glm::dvec2 moment(0.0);
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const glm::dvec2 p = points[loop[j]] - origin, q = points[loop[i]] - origin;
    const double cr = p.x * q.y - q.x * p.y;
    area2 += cr;
    moment += (p + q) * cr;
  }
  if (!(std::abs(area2) > 0.0) || !std::isfinite(area2)) return std::nullopt;
  const glm::dvec2 c = origin + moment / (3.0 * area2);
  // Seen from c, each edge must turn the loop's way by clearly more than rounding, and the loop
  // must go round once: all turns the same way could still go round twice (a pentagram does).
  // Going round the loop's way, each pass from below the ray c -> +x to on or above it is one round.
  const double sign = area2 > 0.0 ? 1.0 : -1.0;
  int rounds = 0;
  glm::dvec2 p = points[loop[n - 1]] - c;
  for (std::size_t i = 0; i < n; ++i) {
    const glm::dvec2 q = points[loop[i]] - c;
    const double cr = (p.x * q.y - q.x * p.y) * sign;
    if (!(cr > 0.0) || cr * cr <= FLAT * FLAT * glm::dot(p, p) * glm::dot(q, q)) return std::nullopt;
    rounds += p.y * sign < 0.0 && q.y * sign >= 0.0;
    p = q;
  }
  if (rounds != 1) return std::nullopt;
  const std::size_t first = out.size();
  out.resize(first + 3 * n);
  std::uint32_t* t = out.data() + first;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++, t += 3) t[0] = centre, t[1] = loop[j], t[2] = loop[i];
  return c;
}

bool PolygonTriangulator::Triangulate(const std::vector<glm::dvec2>& points,
                                      const std::vector<std::vector<std::uint32_t>>& loops,
                                      std::vector<std::uint32_t>& out) {
  std::vector<double> area(loops.size(), 0.0);
  int biggest = -1;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (loops[i].size() < 3) continue;
    area[i] = SignedArea2(points, loops[i]);
    if (biggest < 0 || std::abs(area[i]) > std::abs(area[static_cast<std::size_t>(biggest)])) biggest = static_cast<int>(i);
  }
  if (biggest < 0 || area[static_cast<std::size_t>(biggest)] == 0.0) return loops.empty();
  const bool flip = area[static_cast<std::size_t>(biggest)] < 0.0;
  auto isOuter = [&](std::size_t i) { return area[i] != 0.0 && (area[i] < 0.0) == flip; };

  // Each hole belongs to the smallest outline around it.
  std::vector<std::vector<std::size_t>> holesOf(loops.size());
  bool ok = true;
  for (std::size_t h = 0; h < loops.size(); ++h) {
    if (area[h] == 0.0 || isOuter(h)) continue;
    int owner = -1;
    for (std::size_t o = 0; o < loops.size(); ++o) {
      if (!isOuter(o) || !InLoop(points, loops[o], points[loops[h][0]])) continue;
      if (owner < 0 || std::abs(area[o]) < std::abs(area[static_cast<std::size_t>(owner)])) owner = static_cast<int>(o);
    }
    if (owner < 0) ok = false;
    else holesOf[static_cast<std::size_t>(owner)].push_back(h);
  }

  const std::size_t firstOut = out.size();
  for (std::size_t o = 0; o < loops.size(); ++o) {
    if (!isOuter(o)) continue;
    Clipper clipper(points, out);
    const int ring = clipper.AddRing(loops[o], flip);
    std::vector<std::pair<double, int>> holes;
    for (std::size_t h : holesOf[o]) {
      double maxX = -std::numeric_limits<double>::infinity();
      for (std::uint32_t id : loops[h]) maxX = std::max(maxX, points[id].x);
      holes.push_back({maxX, clipper.AddRing(loops[h], flip)});
    }
    std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& h : holes) ok = clipper.Bridge(ring, h.second) && ok;
    ok = clipper.Clip(ring) && ok;
  }
  if (flip) {
    for (std::size_t t = firstOut; t + 2 < out.size(); t += 3) std::swap(out[t + 1], out[t + 2]);
  }
  return ok;
}

}  // namespace engine

#include "game/play/AutoSteering.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/BrevoItemRotate.hpp"
#include "game/play/PencilMoveLeftRight.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brevo {
namespace {

constexpr float OBSTACLE_MARGIN = 0.12f;
// Room beyond the margin is worth a little, so the blade threads the middle of a gap.
constexpr float CLEARANCE_WORTH = 3.0f;
constexpr float CLEARANCE_ENOUGH = 0.4f;
constexpr float OBSTACLE_PENALTY = 100.0f;
constexpr float FRUIT_WORTH = 1.0f;
constexpr float GOLD_WORTH = 1.5f;
constexpr float MOVE_COST = 0.3f;
constexpr float TOO_LATE = 0.2f;
// Obstacles count until the blade's back is clear of them by this much.
constexpr float BEHIND_MARGIN = 0.3f;
constexpr float PREDICT_STEP = 0.02f;
constexpr float ALONGSIDE_TRAIL = 0.25f;
// Target speed per unit of distance to the target, its limit, and how fast to reach it.
constexpr float STEER_GAIN = 8.0f;
constexpr float STEER_TAU = 0.1f;
constexpr float MAX_FINGER_PIXELS = 40.0f;

struct Box {
  glm::vec3 lo{std::numeric_limits<float>::max()};
  glm::vec3 hi{std::numeric_limits<float>::lowest()};
  bool empty() const { return lo.x > hi.x; }
  void Add(const glm::vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

float LargestScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

using Corners = AutoSteering::Corners;

Corners CornersOf(const engine::Collider& c, AutoSteering::Part::Shape shape) {
  const glm::mat4 m = c.gameObject()->transform()->localToWorldMatrix();
  Corners out;
  if (shape == AutoSteering::Part::Shape::Box) {
    const auto& b = static_cast<const engine::BoxCollider&>(c);
    const glm::vec3 h = b.size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 local = b.center() + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
      out.at[out.count++] = glm::vec3(m * glm::vec4(local, 1.0f));
    }
  } else if (shape == AutoSteering::Part::Shape::Sphere) {
    const auto& s = static_cast<const engine::SphereCollider&>(c);
    const glm::vec3 center = glm::vec3(m * glm::vec4(s.center(), 1.0f));
    const float r = s.radius() * LargestScale(m);
    out.at[out.count++] = center - glm::vec3(r);
    out.at[out.count++] = center + glm::vec3(r);
  }
  return out;
}

// What the shape's corners are made from besides the placement.
glm::vec3 ExtentOf(const engine::Collider& c, AutoSteering::Part::Shape shape) {
  if (shape == AutoSteering::Part::Shape::Box) return static_cast<const engine::BoxCollider&>(c).size();
  if (shape == AutoSteering::Part::Shape::Sphere) return glm::vec3(static_cast<const engine::SphereCollider&>(c).radius());
  return glm::vec3(0.0f);
}

// The part's corners, measured again only when its placement or its shape changed.
const Corners& CornersOf(const AutoSteering::Part& part, const engine::Collider& c) {
  const engine::Transform* placement = c.gameObject()->transform();
  const glm::vec3 extent = ExtentOf(c, part.shape);
  if (!part.measured || placement->revision() != part.revision || c.center() != part.center || extent != part.extent) {
    part.corners = CornersOf(c, part.shape);  // reads the placement first, so the revision kept is its own
    part.revision = placement->revision();
    part.center = c.center();
    part.extent = extent;
    part.measured = true;
  }
  return part.corners;
}

// Calls f with the corners of every collider of the object that counts now: those whose object is
// active (the tracked object itself is).
template <class F>
void ForEachCorner(const AutoSteering::Tracked& t, F&& f) {
  for (const AutoSteering::Part& part : t.parts) {
    const engine::Collider* c = part.collider.Get();
    if (!c || !c->gameObject()->activeInHierarchy()) continue;
    const Corners& corners = CornersOf(part, *c);
    for (int i = 0; i < corners.count; ++i) f(corners.at[i]);
  }
}

Box ColliderBox(const AutoSteering::Tracked& t, const engine::GameObject* go) {
  Box box;
  ForEachCorner(t, [&box](const glm::vec3& p) { box.Add(p); });
  if (box.empty()) box.Add(go->transform()->position());
  return box;
}

// A prop spinning about its up axis covers the circle its furthest corner draws.
bool SpinsFlat(const AutoSteering::Tracked& t) {
  const BrevoItemRotate* r = t.rotate.Get();
  return r && std::fabs(r->RotateSpeed.y) > 1.0f;
}

Box SweptBox(const AutoSteering::Tracked& t, const engine::GameObject* go) {
  const glm::vec3 pivot = go->transform()->position();
  float reach = 0.0f;
  float top = pivot.y, bottom = pivot.y;
  ForEachCorner(t, [&](const glm::vec3& p) {
    reach = std::max(reach, glm::length(glm::vec2(p.x - pivot.x, p.z - pivot.z)));
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
  });
  Box box;
  box.Add({pivot.x - reach, bottom, pivot.z - reach});
  box.Add({pivot.x + reach, top, pivot.z + reach});
  return box;
}

// The x range a side-to-side mover's centre sweeps between `from` and `to` seconds from now,
// stepping as the mover does.
glm::vec2 PredictMover(const PencilMoveLeftRight& mover, float x, float from, float to) {
  float speed = mover.moveSpeed;
  const float half = mover.bounds.size().x * 0.5f;
  glm::vec2 range(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
  for (float t = 0.0f; t <= to; t += PREDICT_STEP) {
    if (t >= from) range = {std::min(range.x, x), std::max(range.y, x)};
    x += speed * PREDICT_STEP;
    if (x - half < -mover.xLimit) {
      speed = std::fabs(speed);
    } else if (x + half > mover.xLimit) {
      speed = -std::fabs(speed);
    }
  }
  if (range.x > range.y) range = {x, x};
  return range;
}

constexpr float ROUGH_MARGIN = 3.0f;
// Obstacles whose origin stands further than this from the blade, across or along the road, are
// not measured for the closest pass: the longest prop reaches about half as far.
constexpr float NEAR_SPAN = 4.0f;

constexpr struct {
  const char* tag;
  Sighting::Kind kind;
} TAGS[] = {{"Fruit", Sighting::Kind::Fruit}, {"Gold", Sighting::Kind::Gold}, {"Obstacle", Sighting::Kind::Obstacle}};

// How one object looks from the blade; false when it is off the road ahead.
bool Sight(const AutoSteering::Tracked& t, engine::GameObject* go, const glm::vec3& blade, float forwardSpeed,
           float window, Sighting& out) {
  // A cheap look at where the object stands before measuring its colliders.
  const glm::vec3 at = go->transform()->position();
  if (std::fabs(at.x) > AutoSteering::ROAD_HALF_SPAN + ROUGH_MARGIN) return false;
  if (at.z - blade.z < -ROUGH_MARGIN || at.z - blade.z > window + ROUGH_MARGIN) return false;
  const Box box = SpinsFlat(t) ? SweptBox(t, go) : ColliderBox(t, go);
  // The road ahead runs along the middle line x = 0 once every bend before it has turned.
  if (std::fabs((box.lo.x + box.hi.x) * 0.5f) > AutoSteering::ROAD_HALF_SPAN) return false;
  Sighting s{t.kind, box.lo.z - blade.z, box.hi.z - blade.z, box.lo.x, box.hi.x};
  if (s.zFar < -AutoSteering::BLADE_RADIUS - BEHIND_MARGIN || s.zNear > window) return false;
  if (const PencilMoveLeftRight* mover = t.mover.Get()) {
    // Everywhere it will be while the blade runs past it, from touching its near face to
    // leaving its far one.
    const float speed = std::max(forwardSpeed, 0.1f);
    const float from = std::max(0.0f, s.zNear - AutoSteering::BLADE_RADIUS) / speed;
    const float to = std::max(0.0f, s.zFar + AutoSteering::BLADE_RADIUS) / speed;
    const glm::vec2 sweep = PredictMover(*mover, at.x, from, to);
    s.xMin += sweep.x - at.x;
    s.xMax += sweep.y - at.x;
  }
  out = s;
  return true;
}

}  // namespace

std::vector<Sighting> AutoSteering::ScanAhead(const glm::vec3& blade, float forwardSpeed, float window) {
  AutoSteering steering;
  steering.Track();
  return steering.Scan(blade, forwardSpeed, window);
}

void AutoSteering::Track() {
  tracked_.clear();
  for (const auto& t : TAGS) {
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(t.tag)) {
      Tracked& entry = tracked_.emplace_back();
      entry.object = go;
      entry.kind = t.kind;
      for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true)) {
        Part::Shape shape = Part::Shape::Other;
        if (dynamic_cast<const engine::BoxCollider*>(c)) {
          shape = Part::Shape::Box;
        } else if (dynamic_cast<const engine::SphereCollider*>(c)) {
          shape = Part::Shape::Sphere;
        }
        entry.parts.push_back({c, shape});
      }
      entry.rotate = go->GetComponent<BrevoItemRotate>();
      entry.mover = go->GetComponent<PencilMoveLeftRight>();
    }
  }
}

std::vector<Sighting> AutoSteering::Scan(const glm::vec3& blade, float forwardSpeed, float window) const {
  std::vector<Sighting> out;
  Scan(blade, forwardSpeed, window, out);
  return out;
}

void AutoSteering::Scan(const glm::vec3& blade, float forwardSpeed, float window, std::vector<Sighting>& out) const {
  out.clear();
  Sighting s;
  for (const Tracked& t : tracked_) {
    engine::GameObject* go = t.object.Get();
    if (go && go->activeInHierarchy() && Sight(t, go, blade, forwardSpeed, window, s)) out.push_back(s);
  }
}

const std::vector<AutoSteering::Part>& AutoSteering::BladeParts(const engine::GameObject& blade) const {
  const auto& components = blade.components();
  const bool same = components.size() == bladeComponents_.size() &&
                    std::equal(components.begin(), components.end(), bladeComponents_.begin(),
                               [](const auto& c, std::uint64_t id) { return c->instanceId() == id; });
  if (same) return bladeParts_;
  bladeComponents_.clear();
  bladeParts_.clear();
  for (const auto& c : components) {
    bladeComponents_.push_back(c->instanceId());
    if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) {
      // Anything not a box is measured as a sphere.
      const bool box = dynamic_cast<const engine::BoxCollider*>(collider) != nullptr;
      bladeParts_.push_back({collider, box ? Part::Shape::Box : Part::Shape::Sphere});
    }
  }
  return bladeParts_;
}

std::optional<float> AutoSteering::ClosestObstacle(const engine::GameObject& blade) const {
  Box edge;
  for (const Part& part : BladeParts(blade)) {
    const engine::Collider* c = part.collider.Get();
    if (!c || c->isTrigger() || !c->enabled()) continue;
    const Corners& corners = CornersOf(part, *c);
    for (int i = 0; i < corners.count; ++i) edge.Add(corners.at[i]);
  }
  if (edge.empty()) return std::nullopt;
  const glm::vec3 middle = (edge.lo + edge.hi) * 0.5f;
  std::optional<float> closest;
  for (const Tracked& t : tracked_) {
    if (t.kind != Sighting::Kind::Obstacle) continue;
    const engine::GameObject* go = t.object.Get();
    if (!go || !go->activeInHierarchy()) continue;
    const glm::vec3 at = go->transform()->position();
    if (std::fabs(at.x - middle.x) > NEAR_SPAN || std::fabs(at.z - middle.z) > NEAR_SPAN) continue;
    for (const Part& part : t.parts) {
      const engine::Collider* c = part.collider.Get();
      if (!c || c->isTrigger() || !c->gameObject()->activeInHierarchy()) continue;
      Box box;
      const Corners& corners = CornersOf(part, *c);
      for (int i = 0; i < corners.count; ++i) box.Add(corners.at[i]);
      if (box.empty()) continue;
      const glm::vec3 gap = glm::max(glm::vec3(0.0f), glm::max(box.lo - edge.hi, edge.lo - box.hi));
      const float room = glm::length(gap);
      if (!closest || room < *closest) closest = room;
    }
  }
  return closest;
}

float AutoSteering::ObstacleCost(float a, float b, float nearness, float xMin, float xMax) {
  if (a > b) std::swap(a, b);
  // Room between the blade's edge and the obstacle at the closest point of that way.
  float clearance = -BLADE_HALF_WIDTH;
  if (b < xMin) {
    clearance = xMin - b - BLADE_HALF_WIDTH;
  } else if (a > xMax) {
    clearance = a - xMax - BLADE_HALF_WIDTH;
  }
  if (clearance >= OBSTACLE_MARGIN) {
    return -CLEARANCE_WORTH * std::min(clearance - OBSTACLE_MARGIN, CLEARANCE_ENOUGH) * nearness;
  }
  // The deeper in, the worse, so that a blade already too close still turns away; the nearest
  // obstacle counts far more than the next, which there is time to deal with.
  const float depth = std::min(OBSTACLE_MARGIN - clearance, 0.3f);
  return OBSTACLE_PENALTY * (1.0f + 4.0f * depth) * nearness;
}

namespace {

// What a sighting adds to a candidate's score, with everything that does not depend on the
// candidate worked out once: the same figures, in the same order, as working them out per
// candidate would give.
struct Term {
  bool obstacle = false;
  // The blade's reach where it meets an obstacle (or at a fruit's middle) and where it leaves it.
  float reachIn = 0.0f;
  float reachOut = 0.0f;
  // Obstacles: how much one counts by its nearness, and its sides.
  float nearness = 0.0f;
  float xMin = 0.0f;
  float xMax = 0.0f;
  // Fruit and gold: the middle, how far off it the blade still cuts, and what a cut is worth.
  float middle = 0.0f;
  float cutHalf = 0.0f;
  float worth = 0.0f;
};

float Reach(float dz) { return AutoSteering::REACH_START + AutoSteering::LATERAL_REACH * std::max(0.0f, dz); }

}  // namespace

float AutoSteering::ChooseTarget(float bladeX, const std::vector<Sighting>& ahead, float maxOffset) {
  const int steps = static_cast<int>(std::round(2.0f * maxOffset / CANDIDATE_STEP));
  const auto candidate = [&](int i) {
    return i < 0 ? std::clamp(bladeX, -maxOffset, maxOffset) : -maxOffset + CANDIDATE_STEP * static_cast<float>(i);
  };
  // The outermost candidates. Where the blade gets to grows with the candidate, so fruit that
  // neither of them brings under the blade no candidate does.
  const float lowest = steps >= 0 ? std::min(candidate(-1), candidate(0)) : candidate(-1);
  const float highest = steps >= 0 ? std::max(candidate(-1), candidate(steps)) : candidate(-1);
  thread_local std::vector<Term> terms;
  terms.clear();
  for (const Sighting& s : ahead) {
    Term t;
    if (s.kind == Sighting::Kind::Obstacle) {
      const float zIn = std::max(0.0f, s.zNear - BLADE_RADIUS);
      const float zOut = std::max(0.0f, s.zFar + BLADE_RADIUS);
      t.obstacle = true;
      t.reachIn = Reach(zIn);
      t.reachOut = Reach(zOut);
      t.nearness = 1.0f / ((1.0f + 0.4f * zIn) * (1.0f + 0.4f * zIn));
      t.xMin = s.xMin;
      t.xMax = s.xMax;
    } else {
      const float dz = (s.zNear + s.zFar) * 0.5f;
      if (dz < TOO_LATE) continue;
      t.reachIn = Reach(dz);
      t.middle = (s.xMin + s.xMax) * 0.5f;
      t.cutHalf = (s.xMax - s.xMin) * 0.5f * CUT_SHARE;
      t.worth = (s.kind == Sighting::Kind::Gold ? GOLD_WORTH : FRUIT_WORTH) / (1.0f + 0.25f * dz);
      const float offLowest = bladeX + std::clamp(lowest - bladeX, -t.reachIn, t.reachIn) - t.middle;
      const float offHighest = bladeX + std::clamp(highest - bladeX, -t.reachIn, t.reachIn) - t.middle;
      if (offHighest <= -t.cutHalf || offLowest >= t.cutHalf) continue;
    }
    terms.push_back(t);
  }
  float best = bladeX;
  float bestScore = std::numeric_limits<float>::lowest();
  // The grid across the road, and staying where the blade is (tried first, so it wins ties).
  for (int i = -1; i <= steps; ++i) {
    const float c = candidate(i);
    const float move = c - bladeX;
    float score = -MOVE_COST * std::fabs(move);
    for (const Term& t : terms) {
      if (t.obstacle) {
        score -= ObstacleCost(bladeX + std::clamp(move, -t.reachIn, t.reachIn),
                              bladeX + std::clamp(move, -t.reachOut, t.reachOut), t.nearness, t.xMin, t.xMax);
        continue;
      }
      const float x = bladeX + std::clamp(move, -t.reachIn, t.reachIn);
      if (std::fabs(x - t.middle) < t.cutHalf) score += t.worth;
    }
    if (score > bestScore + 1e-4f) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

bool AutoSteering::Alongside(float bladeX, const std::vector<Sighting>& ahead) {
  return std::any_of(ahead.begin(), ahead.end(), [bladeX](const Sighting& s) {
    // Behind the blade with room for the frame or two a touch takes to be reported.
    return s.kind == Sighting::Kind::Obstacle && s.zNear < BLADE_RADIUS && s.zFar > -BLADE_RADIUS - ALONGSIDE_TRAIL &&
           s.xMin - ALONGSIDE_SPAN < bladeX && s.xMax + ALONGSIDE_SPAN > bladeX;
  });
}

float AutoSteering::FingerOffset(float x, float lat, float targetX, const BrevoGameView& view, float speedLimit) {
  const float wanted = std::clamp(STEER_GAIN * (targetX - x), -speedLimit, speedLimit);
  const float accel = (wanted - lat) / STEER_TAU;
  // The road's friction pulls against any drift; the finger has to make up for it.
  const float friction = lat > 0.0f ? view.roadFriction : (lat < 0.0f ? -view.roadFriction : 0.0f);
  if (view.moveMulti <= 0.0f) return 0.0f;
  float pixels = (accel + friction) / view.moveMulti;
  pixels = std::clamp(pixels, -MAX_FINGER_PIXELS, MAX_FINGER_PIXELS);
  // The view ignores moves of a pixel or less; such a move is the way to stop pushing.
  return std::fabs(pixels) <= FingerTracker::STEER_DEAD_PIXELS ? 0.0f : pixels;
}

}  // namespace brevo

#pragma once
// How a trail lays its points, for the world's trails and the interface's alike: the points older
// than `lifetime` go, then, while emitting, the head is laid once it has moved `minDistance` from
// the last point laid. Measured from the last laid point, so slow movement still lays points; the
// ribbon's head is drawn at the object itself.
#include <glm/glm.hpp>

#include <deque>

namespace engine {

template <class Point, class Vec>
void StepTrail(std::deque<Point>& points, Vec head, float now, float lifetime, float minDistance, bool emitting) {
  while (!points.empty() && now - points.front().time > lifetime) points.pop_front();
  if (!emitting) return;
  if (points.empty() || glm::length(head - points.back().position) >= minDistance) points.push_back({head, now});
}

}  // namespace engine

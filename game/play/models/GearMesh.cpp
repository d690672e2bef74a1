#include "game/play/models/GearMesh.hpp"

#include "game/play/models/Primitives.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace brevo {
namespace {

// Roughly 2000 triangles at most: each outline point costs 28.
constexpr int MAX_COLUMNS = 70;

struct ProfilePoint {
  float x;        // along the spin axis
  float radius;   // absolute, or relative to the outline when `rim`
  bool rim;
};

// Front pole to back pole across the disc: hub cap, hub, face, bevel, rim and back again.
std::vector<ProfilePoint> Profile(const GearStyle& s) {
  const float hx = s.hubThickness * 0.5f, bt = s.thickness * 0.5f, hb = std::min(s.bevel, hx - bt + 0.005f);
  const float ring = s.radius - s.toothDepth - s.bevel - 0.06f;
  return {{hx, 0.0f, false},         {hx, s.hubRadius * 0.55f, false},  {hx, s.hubRadius - hb, false},
          {hx - hb, s.hubRadius, false}, {bt, s.hubRadius, false},       {bt, ring, false},
          {bt, -s.bevel, true},       {bt - s.bevel, 0.0f, true},         {-bt + s.bevel, 0.0f, true},
          {-bt, -s.bevel, true},      {-bt, ring, false},                 {-bt, s.hubRadius, false},
          {-hx + hb, s.hubRadius, false}, {-hx, s.hubRadius - hb, false}, {-hx, s.hubRadius * 0.55f, false},
          {-hx, 0.0f, false}};
}

glm::vec4 BandColor(const GearStyle& s, int band, int column, int perTooth) {
  switch (band) {
    case 0: case 14: return s.cap;
    case 1: case 2: case 3: case 11: case 12: case 13: return s.hub;
    case 4: case 10:
      if (s.pattern == 1 && (column / perTooth) % 2 == 1) return s.edge;
      return s.body;
    case 5: case 9: return s.pattern == 2 ? s.cap : s.edge;
    default: return s.edge;  // bevels and rim
  }
}

}  // namespace

int GearMesh::PointsPerTooth(const GearStyle& s) {
  const int wanted = s.shape == ToothShape::Round ? 6 : 4;
  return std::max(3, std::min(wanted, MAX_COLUMNS / std::max(s.teeth, 1)));
}

float GearMesh::OutlineRadius(const GearStyle& s, float angle) {
  const float step = glm::two_pi<float>() / static_cast<float>(s.teeth);
  float f = std::fmod(angle, step) / step;
  if (f < 0.0f) f += 1.0f;
  const float root = s.radius - s.toothDepth;
  float lift = 0.0f;  // 0 at the root, 1 at the tip
  switch (s.shape) {
    case ToothShape::Square: lift = f < 0.5f ? 1.0f : 0.0f; break;
    case ToothShape::Saw: lift = f < 0.75f ? f / 0.75f : 0.0f; break;
    case ToothShape::Round: lift = f < 0.6f ? std::sin(glm::pi<float>() * f / 0.6f) : 0.0f; break;
  }
  return root + s.toothDepth * lift;
}

std::shared_ptr<engine::Mesh> GearMesh::Build(const GearStyle& s, const std::string& name) {
  MeshBuilder b;
  Add(b, s);
  return b.Build(name, CREASE_DEGREES);
}

void GearMesh::Add(MeshBuilder& b, const GearStyle& s) {
  const int perTooth = PointsPerTooth(s);
  const int columns = s.teeth * perTooth;
  // Where in a tooth each outline point sits: square and saw teeth keep their flanks steep.
  std::vector<float> fractions;
  if (s.shape == ToothShape::Square) fractions = {0.0f, 0.12f, 0.45f, 0.57f};
  else if (s.shape == ToothShape::Saw) fractions = {0.0f, 0.7f, 0.76f, 0.82f};
  for (int k = static_cast<int>(fractions.size()); k < perTooth; ++k) fractions.push_back(0.0f);
  if (s.shape == ToothShape::Round || perTooth != 4) {
    for (int k = 0; k < perTooth; ++k) fractions[static_cast<std::size_t>(k)] = 0.6f * static_cast<float>(k) / static_cast<float>(perTooth - 1);
  }
  const float step = glm::two_pi<float>() / static_cast<float>(s.teeth);
  std::vector<float> angles(static_cast<std::size_t>(columns)), radii(angles.size());
  for (int c = 0; c < columns; ++c) {
    const int tooth = c / perTooth, k = c % perTooth;
    const float a = step * (static_cast<float>(tooth) + fractions[static_cast<std::size_t>(k)]);
    angles[static_cast<std::size_t>(c)] = a;
    float r;
    if (s.shape == ToothShape::Square) r = (k == 1 || k == 2) ? s.radius : s.radius - s.toothDepth;
    else if (s.shape == ToothShape::Saw) r = (k == 1) ? s.radius : (k == 2 ? s.radius - 0.3f * s.toothDepth : s.radius - s.toothDepth);
    else r = OutlineRadius(s, a + 1e-4f);
    radii[static_cast<std::size_t>(c)] = r;
  }
  const std::vector<ProfilePoint> profile = Profile(s);
  SurfaceGrid g;
  g.rows = static_cast<int>(profile.size());
  g.columns = columns;
  g.position = [&](int row, int col) {
    const ProfilePoint& p = profile[static_cast<std::size_t>(row)];
    const float r = p.rim ? radii[static_cast<std::size_t>(col)] + p.radius : p.radius;
    const float a = angles[static_cast<std::size_t>(col)];
    return glm::vec3(p.x, r * std::cos(a), r * std::sin(a));
  };
  g.uv = [&](int row, int col) {
    return glm::vec2(static_cast<float>(col) / static_cast<float>(columns),
                     static_cast<float>(row) / static_cast<float>(g.rows - 1));
  };
  g.color = [&](int band, int col) { return BandColor(s, band, col, perTooth); };
  Primitives::AddGrid(b, g);
}

}  // namespace brevo

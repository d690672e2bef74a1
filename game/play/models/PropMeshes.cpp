#include "game/play/models/PropMeshes.hpp"

#include "game/play/models/GearMesh.hpp"
#include "game/play/models/Primitives.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace brevo {
namespace {

constexpr float FLAT = 20.0f;    // crease for boxy props
constexpr float FACETED = 1.0f;  // every face its own normal

glm::mat4 At(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// Deterministic noise in [0, 1) for jitter and scatter.
float Hash(int a, int b) {
  unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) % 10000u) / 10000.0f;
}

// Eight corners: bottom face (z-, then z+) then the top face, as in a box.
void AddHexahedron(MeshBuilder& b, const glm::vec3 (&c)[8], const glm::vec4& color) {
  static const int FACES[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  b.BeginShape();
  for (const auto& f : FACES) {
    b.AddQuad({c[f[0]], {0.5f, 0.5f}, color}, {c[f[1]], {0.5f, 0.5f}, color}, {c[f[2]], {0.5f, 0.5f}, color},
              {c[f[3]], {0.5f, 0.5f}, color});
  }
  b.EndShape();
}

// The door lattice: interior points jittered, the border straight.
glm::vec2 DoorLattice(int i, int j) {
  glm::vec2 p(PropMeshes::DOOR_WIDTH * (static_cast<float>(i) / PropMeshes::DOOR_COLUMNS - 0.5f),
              PropMeshes::DOOR_HEIGHT * static_cast<float>(j) / PropMeshes::DOOR_ROWS);
  if (i > 0 && i < PropMeshes::DOOR_COLUMNS) p.x += (Hash(i, j) - 0.5f) * 0.35f;
  if (j > 0 && j < PropMeshes::DOOR_ROWS) p.y += (Hash(j + 7, i + 3) - 0.5f) * 0.3f;
  return p;
}

const glm::vec4 WOOD = Rgb(176, 112, 62);
const glm::vec4 WOOD_DARK = Rgb(122, 74, 40);

// The warning colours every hazard wears; the road is blue-grey, so none of them can blend into it.
const glm::vec4 HAZARD_RED = Rgb(232, 52, 28);
const glm::vec4 HAZARD_ORANGE = Rgb(245, 120, 20);
const glm::vec4 HAZARD_YELLOW = Rgb(255, 206, 36);
const glm::vec4 HAZARD_BLACK = Rgb(34, 32, 36);

// Yellow and black bands across a box along x (or, with `alongY`, along y). Neighbours keep a hair's
// gap, so that each band stays a closed box of its own; the outer ends are flush with the box.
void AddBands(MeshBuilder& b, const glm::vec3& center, const glm::vec3& size, int bands, bool alongY) {
  constexpr float GAP = 0.004f;
  const int axis = alongY ? 1 : 0;
  const float step = size[axis] / static_cast<float>(bands);
  const float start = center[axis] - size[axis] * 0.5f;
  for (int i = 0; i < bands; ++i) {
    const float lo = start + step * static_cast<float>(i) + (i > 0 ? GAP * 0.5f : 0.0f);
    const float hi = start + step * static_cast<float>(i + 1) - (i + 1 < bands ? GAP * 0.5f : 0.0f);
    glm::vec3 c = center, s = size;
    c[axis] = (lo + hi) * 0.5f;
    s[axis] = hi - lo;
    Primitives::AddBox(b, c, s, i % 2 ? HAZARD_BLACK : HAZARD_YELLOW);
  }
}

}  // namespace

std::shared_ptr<engine::Mesh> PropMeshes::Saw(const std::string& name) {
  GearStyle s;
  s.teeth = 20;
  s.shape = ToothShape::Saw;
  s.radius = 0.6f;
  s.toothDepth = 0.1f;
  s.thickness = 0.05f;
  s.hubRadius = 0.12f;
  s.hubThickness = 0.12f;
  s.bevel = 0.012f;
  // Red-orange with a yellow rim and a dark hub: read as danger against the blue-grey road from
  // far off, and unlike any blade a player can wear.
  s.body = HAZARD_RED;
  s.edge = HAZARD_YELLOW;
  s.hub = HAZARD_BLACK;
  s.cap = HAZARD_YELLOW;
  MeshBuilder b;
  GearMesh::Add(b, s);
  b.Transform(0, glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), {0, 1, 0}));
  return b.Build(name, GearMesh::CREASE_DEGREES);
}

std::shared_ptr<engine::Mesh> PropMeshes::Wall(const std::string& name) {
  MeshBuilder b;
  constexpr int ROWS = 4;
  constexpr float GAP = 0.02f, BRICK = 0.26f;
  Primitives::AddBox(b, {0, 0.5f, 0}, {1.0f, 1.0f, 0.2f}, HAZARD_BLACK);
  const float rowHeight = (1.0f - GAP * (ROWS + 1)) / ROWS;
  for (int r = 0; r < ROWS; ++r) {
    const float y = GAP + rowHeight * 0.5f + static_cast<float>(r) * (rowHeight + GAP);
    // Alternate rows start with half a brick, as a bricklayer lays them.
    std::vector<float> edges = {-0.5f};
    for (float x = (r % 2) ? -0.25f : 0.0f; x < 0.49f; x += 0.5f) {
      if (x > -0.49f) edges.push_back(x);
    }
    edges.push_back(0.5f);
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
      const float x0 = edges[k] + (k ? GAP * 0.5f : 0.0f), x1 = edges[k + 1] - (k + 2 < edges.size() ? GAP * 0.5f : 0.0f);
      // Yellow and orange bricks by turns on dark mortar: a barrier, not a house wall.
      const float shade = 0.9f + 0.1f * Hash(r, static_cast<int>(k));
      const glm::vec4 base = (r + static_cast<int>(k)) % 2 ? HAZARD_YELLOW : HAZARD_ORANGE;
      const glm::vec4 c(glm::vec3(base) * shade, 1.0f);
      Primitives::AddBox(b, {(x0 + x1) * 0.5f, y, 0}, {x1 - x0, rowHeight, BRICK}, c);
    }
  }
  return b.Build(name, FLAT);
}

std::shared_ptr<engine::Mesh> PropMeshes::HazardBar(const std::string& name) {
  MeshBuilder b;
  AddBands(b, glm::vec3(0.0f), glm::vec3(1.0f), HAZARD_BANDS, false);
  return b.Build(name, FLAT);
}

std::shared_ptr<engine::Mesh> PropMeshes::HazardFrame(const std::string& name) {
  MeshBuilder b;
  constexpr float POST = 0.08f, LINTEL = 0.04f;
  const float postX = 0.5f - POST * 0.5f;
  AddBands(b, {-postX, 0, 0}, {POST, 1.0f, 1.0f}, HAZARD_BANDS, true);
  AddBands(b, {postX, 0, 0}, {POST, 1.0f, 1.0f}, HAZARD_BANDS, true);
  // Clear of the posts by a hair: a lintel flush with them would share their edges.
  AddBands(b, {0, 0.5f - LINTEL * 0.5f, 0}, {1.0f - 2 * POST - 0.004f, LINTEL, 1.0f}, HAZARD_BANDS / 2, false);
  return b.Build(name, FLAT);
}

std::shared_ptr<engine::Mesh> PropMeshes::Spikes(int count, float width, const std::string& name) {
  MeshBuilder b;
  // The plate in yellow and black bands, two to a spike, under red spikes.
  const float spacing = width / static_cast<float>(count);
  AddBands(b, {0, 0.04f, 0}, {width, 0.08f, 0.5f}, 2 * count, false);
  for (int i = 0; i < count; ++i) {
    const float x = -width * 0.5f + spacing * (static_cast<float>(i) + 0.5f);
    Primitives::AddCylinder(b, spacing * 0.38f, 0.0f, 0.5f, 8, HAZARD_RED, At({x, 0.08f, 0}));
  }
  return b.Build(name, 40.0f);
}

std::shared_ptr<engine::Mesh> PropMeshes::DoorFrame(const std::string& name) {
  MeshBuilder b;
  constexpr float POST = 0.25f, DEPTH = 0.35f;
  const float x = DOOR_WIDTH * 0.5f + POST * 0.5f + 0.01f;
  Primitives::AddBox(b, {-x, DOOR_HEIGHT * 0.5f + 0.1f, 0}, {POST, DOOR_HEIGHT + 0.2f, DEPTH}, WOOD_DARK);
  Primitives::AddBox(b, {x, DOOR_HEIGHT * 0.5f + 0.1f, 0}, {POST, DOOR_HEIGHT + 0.2f, DEPTH}, WOOD_DARK);
  Primitives::AddBox(b, {0, DOOR_HEIGHT + 0.32f, 0}, {DOOR_WIDTH + 2 * POST + 0.3f, 0.24f, DEPTH + 0.05f}, WOOD_DARK);
  return b.Build(name, FLAT);
}

std::shared_ptr<engine::Mesh> PropMeshes::DoorPanel(const std::string& name) {
  MeshBuilder b;
  // Planks, one box each, with a thin gap so that no two share an edge.
  constexpr int PLANKS = 6;
  const float w = DOOR_WIDTH / PLANKS;
  for (int i = 0; i < PLANKS; ++i) {
    const glm::vec4 c = i % 2 ? WOOD : glm::vec4(glm::vec3(WOOD) * 0.92f, 1.0f);
    Primitives::AddBox(b, {-DOOR_WIDTH * 0.5f + w * (static_cast<float>(i) + 0.5f), DOOR_HEIGHT * 0.5f, 0},
                       {w - 0.02f, DOOR_HEIGHT, DOOR_DEPTH}, c);
  }
  return b.Build(name, FLAT);
}

std::vector<DoorPiece> PropMeshes::DoorPieces(const std::string& baseName) {
  std::vector<DoorPiece> out;
  const float hz = DOOR_DEPTH * 0.5f;
  for (int j = 0; j < DOOR_ROWS; ++j) {
    for (int i = 0; i < DOOR_COLUMNS; ++i) {
      const glm::vec2 q[4] = {DoorLattice(i, j), DoorLattice(i + 1, j), DoorLattice(i, j + 1), DoorLattice(i + 1, j + 1)};
      const glm::vec2 mid = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
      glm::vec3 c[8];
      for (int k = 0; k < 4; ++k) {
        const glm::vec2 p = q[k] - mid;
        c[k] = {p.x, p.y, -hz};
        c[k + 4] = {p.x, p.y, hz};
      }
      // Corner order of a box: bit 0 x, bit 1 y, bit 2 z.
      const glm::vec3 box[8] = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
      MeshBuilder b;
      const float shade = 0.85f + 0.15f * Hash(i + 11, j + 5);
      AddHexahedron(b, box, glm::vec4(glm::vec3(WOOD) * shade, 1.0f));
      const int index = static_cast<int>(out.size());
      out.push_back({b.Build(baseName + "_" + std::to_string(index), FLAT), glm::vec3(mid, 0.0f)});
    }
  }
  return out;
}

std::shared_ptr<engine::Mesh> PropMeshes::Step(const std::string& name) {
  // The road runs on under the steps with its top at 0; a step drawn at the same height fights it
  // for the depth buffer and flickers in streaks, so the step's top stands a centimetre above it.
  constexpr float LIFT = 0.01f;
  MeshBuilder b;
  Primitives::AddBox(b, {0, -0.15f + LIFT / 2, 0}, {3.0f, 0.3f + LIFT, 1.0f}, glm::vec4(1.0f), glm::mat4(1.0f),
                     glm::vec2(-1.0f));
  return b.Build(name, FLAT);
}

std::shared_ptr<engine::Mesh> PropMeshes::FinishArch(const std::string& name) {
  constexpr float HALF = 1.75f, LEG = 2.0f, SIDE = 0.22f;
  std::vector<PathFrame> path;
  auto add = [&](const glm::vec3& p, const glm::vec3& tangent) {
    PathFrame f;
    f.point = p;
    f.up = {0, 0, 1};
    f.right = glm::normalize(glm::cross(tangent, f.up));
    path.push_back(f);
  };
  add({-HALF, 0, 0}, {0, 1, 0});
  constexpr int ARC = 16;
  for (int i = 0; i <= ARC; ++i) {
    const float a = glm::pi<float>() * (1.0f - static_cast<float>(i) / ARC);
    add({HALF * std::cos(a), LEG + HALF * std::sin(a), 0}, {std::sin(a), -std::cos(a), 0});
  }
  add({HALF, 0, 0}, {0, -1, 0});
  const std::vector<glm::vec2> section = {{-SIDE, SIDE}, {SIDE, SIDE}, {SIDE, -SIDE}, {-SIDE, -SIDE}};
  MeshBuilder b;
  Primitives::AddSweep(
      b, path, section, [](float, int) { return glm::vec2(0.5f); },
      [](int segment, int) { return segment % 2 ? Rgb(240, 240, 240) : Rgb(225, 50, 50); });
  return b.Build(name, 30.0f);
}

std::shared_ptr<engine::Mesh> PropMeshes::FinishLine(const std::string& name) {
  MeshBuilder b;
  Primitives::AddBox(b, {0, 0.01f, 0}, {3.0f, 0.02f, 0.75f}, glm::vec4(1.0f), glm::mat4(1.0f), glm::vec2(-1.0f));
  return b.Build(name, FLAT);
}

std::shared_ptr<engine::Mesh> PropMeshes::Confetti(const std::string& name) {
  static const int COLORS[6][3] = {{240, 60, 60}, {250, 200, 40}, {60, 190, 90}, {50, 140, 240}, {200, 80, 220}, {255, 140, 40}};
  MeshBuilder b;
  for (int i = 0; i < 60; ++i) {
    const glm::vec3 p(4.0f * (Hash(i, 1) - 0.5f), 1.0f + 3.5f * Hash(i, 2), 2.0f * (Hash(i, 3) - 0.5f));
    glm::mat4 m = At(p);
    m = glm::rotate(m, glm::two_pi<float>() * Hash(i, 4), glm::normalize(glm::vec3(Hash(i, 5), Hash(i, 6), 0.3f)));
    const int* c = COLORS[i % 6];
    Primitives::AddBox(b, glm::vec3(0.0f), {0.12f, 0.012f, 0.07f}, Rgb(c[0], c[1], c[2]), m);
  }
  return b.Build(name, FLAT);
}

std::shared_ptr<engine::Mesh> PropMeshes::GoldBar(const std::string& name) {
  const float bx = 0.25f, bz = 0.12f, tx = 0.19f, tz = 0.08f, h = 0.07f;
  const glm::vec3 c[8] = {{-bx, -h, -bz}, {bx, -h, -bz}, {-tx, h, -tz}, {tx, h, -tz},
                          {-bx, -h, bz},  {bx, -h, bz},  {-tx, h, tz},  {tx, h, tz}};
  MeshBuilder b;
  AddHexahedron(b, c, Rgb(255, 196, 40));
  return b.Build(name, FACETED);
}

std::shared_ptr<engine::Mesh> PropMeshes::Key(const std::string& name) {
  const glm::vec4 gold = Rgb(255, 206, 60);
  const glm::vec4 bit = Rgb(232, 164, 30);
  constexpr float RING_RADIUS = 0.12f, RING_Y = 0.19f, TUBE = 0.035f;
  constexpr int RING_SEGMENTS = 20;
  // The bow: a ring open at the bottom, where the shaft comes up into it. The section's right
  // points into the ring and its up out of the key's face, so that right x up runs along the ring.
  constexpr float GAP = glm::radians(24.0f);
  const float from = -glm::half_pi<float>() + GAP, to = glm::three_over_two_pi<float>() - GAP;
  std::vector<PathFrame> ring;
  for (int i = 0; i <= RING_SEGMENTS; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(RING_SEGMENTS);
    const glm::vec3 out(std::cos(a), std::sin(a), 0.0f);
    PathFrame f;
    f.point = glm::vec3(0.0f, RING_Y, 0.0f) + out * RING_RADIUS;
    f.right = -out;
    f.up = {0.0f, 0.0f, 1.0f};
    f.distance = RING_RADIUS * (a - from);
    ring.push_back(f);
  }
  MeshBuilder b;
  Primitives::AddSweep(b, ring, {{-TUBE, TUBE}, {TUBE, TUBE}, {TUBE, -TUBE}, {-TUBE, -TUBE}},
                       [](float d, int) { return glm::vec2(0.5f, d); }, [gold](int, int) { return gold; });
  // The shaft from just inside the bow down to the tip, and the two teeth of the bit beside it.
  const float top = RING_Y - RING_RADIUS + TUBE, tip = RING_Y - KEY_HEIGHT + RING_RADIUS + TUBE;
  Primitives::AddBox(b, {0.0f, (top + tip) * 0.5f, 0.0f}, {0.06f, top - tip, 0.06f}, gold);
  Primitives::AddBox(b, {0.065f, tip + 0.035f, 0.0f}, {0.08f, 0.055f, 0.05f}, bit);
  Primitives::AddBox(b, {0.055f, tip + 0.12f, 0.0f}, {0.06f, 0.045f, 0.05f}, bit);
  return b.Build(name, FLAT);
}

std::shared_ptr<engine::Mesh> PropMeshes::Diamond(const std::string& name) {
  SurfaceGrid g;
  g.rows = 5;
  g.columns = 8;
  g.position = [](int row, int col) {
    static const float RADIUS[5] = {0.0f, 0.2f, 0.32f, 0.32f, 0.0f};
    static const float HEIGHT[5] = {0.16f, 0.16f, 0.04f, 0.0f, -0.3f};
    // The table ring is turned half a facet against the girdle, as a brilliant's crown is.
    const float a = glm::two_pi<float>() * (static_cast<float>(col) + (row == 1 ? 0.5f : 0.0f)) / 8.0f;
    return glm::vec3(RADIUS[row] * std::cos(a), HEIGHT[row], RADIUS[row] * std::sin(a));
  };
  g.color = [](int band, int) { return band < 2 ? Rgb(170, 240, 255) : Rgb(90, 200, 245); };
  MeshBuilder b;
  Primitives::AddGrid(b, g);
  return b.Build(name, FACETED);
}

}  // namespace brevo

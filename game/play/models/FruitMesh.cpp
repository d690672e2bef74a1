#include "game/play/models/FruitMesh.hpp"

#include "game/play/models/FruitBody.hpp"
#include "game/play/models/Primitives.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace brevo {
namespace {

constexpr float PI = glm::pi<float>();
constexpr float CREASE_DEGREES = 60.0f;
const glm::vec2 PART_UV(0.5f, FruitMesh::PART_V);

const glm::vec4 STEM = Rgb(110, 78, 40);
const glm::vec4 LEAF = Rgb(70, 160, 60);
const glm::vec4 DARK_LEAF = Rgb(40, 115, 45);

glm::mat4 At(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 Turn(const glm::mat4& m, float degrees, const glm::vec3& axis) {
  return glm::rotate(m, glm::radians(degrees), axis);
}
float Bump(float x, float center, float width) { return std::exp(-((x - center) / width) * ((x - center) / width)); }

void Stem(MeshBuilder& b, float top, float height, float radius, float tilt, const glm::vec4& color) {
  Primitives::AddCylinder(b, radius, radius * 0.8f, height, 8, color, Turn(At({0, top - 0.04f, 0}), tilt, {0, 0, 1}),
                          PART_UV);
}

void Leaf(MeshBuilder& b, const glm::vec3& at, float size, float yaw, float lift, const glm::vec4& color) {
  const glm::mat4 m = Turn(Turn(At(at), yaw, {0, 1, 0}), lift, {0, 0, 1});
  Primitives::AddEllipsoid(b, {size, size * 0.08f, size * 0.45f}, 10, 6, color, m * At({size * 0.9f, 0, 0}),
                           PART_UV);
}

// Round fruit: radius and height from the angle down from the top, with dimples at the poles.
FruitBody Round(float height, float topDimple, float bottomDimple, int rows, int columns) {
  FruitBody f;
  f.rows = rows;
  f.columns = columns;
  f.profile = [=](float t) {
    const float th = PI * t;
    const float y = height * std::cos(th) - topDimple * Bump(th, 0.0f, 0.35f) + bottomDimple * Bump(th, PI, 0.35f);
    return glm::vec2(std::sin(th), y);
  };
  return f;
}

void Apple(MeshBuilder& b) {
  FruitBody f = Round(0.88f, 0.25f, 0.12f, 24, 26);
  f.relief = [](float t, float a) { return (1.0f + 0.1f * std::cos(PI * t)) * (1.0f + 0.025f * std::cos(5 * a)); };
  f.Add(b);
  Stem(b, 0.64f, 0.5f, 0.05f, -12.0f, STEM);
  Leaf(b, {0.06f, 0.98f, 0}, 0.24f, 30.0f, 25.0f, LEAF);
}

void Pear(MeshBuilder& b) {
  FruitBody f = Round(1.3f, 0.05f, 0.1f, 26, 24);
  f.relief = [](float t, float) {
    const float s = glm::smoothstep(0.15f, 0.8f, t);
    return 0.5f + 0.55f * s;
  };
  f.Add(b);
  Stem(b, 1.24f, 0.32f, 0.04f, 15.0f, STEM);
}

void Coconut(MeshBuilder& b) {
  FruitBody f = Round(1.08f, 0.0f, 0.04f, 22, 24);
  f.relief = [](float t, float a) { return 1.0f + 0.05f * std::cos(3 * a) * std::sin(PI * t); };
  f.Add(b);
}

void Citrus(MeshBuilder& b, float length, int rows, int columns) {
  FruitBody f = Round(length, 0.0f, 0.0f, rows, columns);
  f.profile = [=](float t) {
    const float th = PI * t, c = std::cos(th);
    return glm::vec2(std::sin(th), length * c * (1.0f + 0.18f * std::pow(std::abs(c), 14.0f)));
  };
  f.Add(b);
  b.Transform(0, Turn(glm::mat4(1.0f), 90.0f, {0, 0, 1}));
}

void Blueberry(MeshBuilder& b) {
  FruitBody f = Round(0.85f, 0.22f, 0.0f, 22, 25);
  f.relief = [](float t, float a) { return 1.0f + 0.35f * std::cos(5 * a) * Bump(t, 0.07f, 0.04f); };
  f.Add(b);
}

void Orange(MeshBuilder& b) {
  FruitBody f = Round(0.95f, 0.06f, 0.05f, 24, 28);
  f.Add(b);
  Stem(b, 0.9f, 0.08f, 0.05f, 0.0f, DARK_LEAF);
  Leaf(b, {0.02f, 0.94f, 0}, 0.24f, 60.0f, 18.0f, LEAF);
}

void Banana(MeshBuilder& b) {
  FruitBody f = Round(1.0f, 0.0f, 0.0f, 30, 20);
  f.profile = [](float t) {
    const float th = PI * t;
    return glm::vec2(0.3f * std::pow(std::sin(th), 0.6f), std::cos(th));
  };
  f.relief = [](float, float a) { return 1.0f + 0.07f * std::cos(5 * a); };
  // Bend the long axis into an arc so it curves like a banana.
  f.warp = [](const glm::vec3& p) {
    const float radius = 1.5f, a = p.y / radius;
    return glm::vec3(radius - (radius - p.x) * std::cos(a), (radius - p.x) * std::sin(a), p.z);
  };
  f.Add(b);
  Primitives::AddCylinder(b, 0.05f, 0.04f, 0.18f, 6, STEM,
                          Turn(At({0.32f, 0.92f, 0}), 18.0f, {0, 0, 1}), PART_UV);
  // Lying across the road with its curve up, so the blade cuts it into round slices.
  b.Transform(0, Turn(At({0, -0.16f, 0}), 90.0f, {0, 0, 1}));
}

void Watermelon(MeshBuilder& b) {
  FruitBody f = Round(1.25f, 0.0f, 0.0f, 33, 32);
  f.Add(b);
  b.Transform(0, Turn(glm::mat4(1.0f), 90.0f, {1, 0, 0}));
}

void DragonFruit(MeshBuilder& b) {
  FruitBody f = Round(1.2f, 0.0f, 0.0f, 28, 30);
  f.relief = [](float t, float a) {
    const float scale = std::pow(std::max(0.0f, std::sin(6 * a + 9 * t)), 6.0f);
    return (1.0f + 0.1f * std::cos(PI * t)) * (1.0f + 0.13f * scale * std::sin(PI * t));
  };
  f.Add(b);
}

void Pineapple(MeshBuilder& b) {
  FruitBody f = Round(1.3f, 0.0f, 0.0f, 26, 28);
  f.profile = [](float t) {
    const float th = PI * t;
    return glm::vec2(std::pow(std::sin(th), 0.45f), 1.3f * std::cos(th));
  };
  f.relief = [](float t, float a) { return 1.0f + 0.035f * std::cos(12 * a + 14 * t) * std::cos(12 * a - 14 * t); };
  f.Add(b);
  for (int i = 0; i < 7; ++i) {
    const float yaw = static_cast<float>(i) * 360.0f / 7.0f, lean = 18.0f + 10.0f * static_cast<float>(i % 2);
    const glm::mat4 m = Turn(Turn(At({0, 1.2f, 0}), yaw, {0, 1, 0}), lean, {0, 0, 1});
    Primitives::AddCylinder(b, 0.12f, 0.0f, 0.75f + 0.12f * static_cast<float>(i % 3), 4,
                            i % 2 ? LEAF : DARK_LEAF, m * glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, 0.35f}), PART_UV);
  }
}

void Strawberry(MeshBuilder& b) {
  FruitBody f = Round(1.15f, 0.1f, 0.0f, 24, 26);
  f.relief = [](float t, float) { return std::pow(std::sin(PI * t), -0.4f) * (1.1f - 0.8f * t); };
  f.Add(b);
  for (int i = 0; i < 5; ++i) Leaf(b, {0, 1.02f, 0}, 0.3f, 72.0f * static_cast<float>(i), -8.0f, LEAF);
  Stem(b, 1.05f, 0.18f, 0.04f, 5.0f, DARK_LEAF);
}

void Kiwi(MeshBuilder& b) {
  FruitBody f = Round(1.25f, 0.03f, 0.03f, 22, 24);
  f.Add(b);
  b.Transform(0, Turn(glm::mat4(1.0f), 90.0f, {0, 0, 1}));
}

void Peach(MeshBuilder& b) {
  FruitBody f = Round(0.95f, 0.15f, -0.08f, 24, 28);
  f.relief = [](float, float a) {
    const float w = std::remainder(a, 2 * PI);
    return 1.0f - 0.07f * Bump(w, 0.0f, 0.22f);
  };
  f.Add(b);
  Leaf(b, {0.0f, 0.8f, 0.02f}, 0.22f, 100.0f, 20.0f, LEAF);
}

void Mango(MeshBuilder& b) {
  FruitBody f = Round(1.25f, 0.02f, 0.0f, 24, 26);
  f.squashZ = 0.8f;
  f.relief = [](float t, float a) { return 1.0f + 0.12f * std::cos(a) * std::sin(PI * t); };
  f.Add(b);
  b.Transform(0, Turn(glm::mat4(1.0f), 70.0f, {0, 0, 1}));
}

void Pumpkin(MeshBuilder& b) {
  FruitBody f = Round(0.8f, 0.25f, 0.12f, 24, 40);
  f.relief = [](float, float a) { return 0.9f + 0.1f * std::sqrt(std::abs(std::cos(5 * a))); };
  f.Add(b);
  Primitives::AddCylinder(b, 0.1f, 0.07f, 0.35f, 6, Rgb(95, 120, 50), Turn(At({0, 0.5f, 0}), 10.0f, {0, 0, 1}),
                          PART_UV);
}

struct Kind {
  const char* name;
  float size;  // half the width of the body
  void (*build)(MeshBuilder&);
};

const Kind KINDS[] = {
    {"apple", 0.4f, Apple},
    {"pear", 0.36f, Pear},
    {"coconut", 0.42f, Coconut},
    {"lime", 0.3f, [](MeshBuilder& b) { Citrus(b, 0.95f, 22, 24); }},
    {"lemon", 0.3f, [](MeshBuilder& b) { Citrus(b, 1.3f, 24, 24); }},
    {"blueberry", 0.28f, Blueberry},
    {"orange", 0.38f, Orange},
    {"banana", 0.55f, Banana},
    {"watermelon", 0.5f, Watermelon},
    {"dragon fruit", 0.37f, DragonFruit},
    {"pineapple", 0.35f, Pineapple},
    {"strawberry", 0.32f, Strawberry},
    {"kiwi", 0.3f, Kiwi},
    {"peach", 0.38f, Peach},
    {"mango", 0.34f, Mango},
    {"pumpkin", 0.45f, Pumpkin},
};

}  // namespace

const char* FruitMesh::KindName(int kind) {
  return kind >= FIRST_KIND && kind <= LAST_KIND ? KINDS[kind - FIRST_KIND].name : "";
}

std::shared_ptr<engine::Mesh> FruitMesh::Build(int kind, const std::string& name) {
  if (kind < FIRST_KIND || kind > LAST_KIND) return nullptr;
  const Kind& k = KINDS[kind - FIRST_KIND];
  MeshBuilder b;
  k.build(b);
  b.Transform(0, glm::scale(glm::mat4(1.0f), glm::vec3(k.size)));
  return b.Build(name, CREASE_DEGREES);
}

}  // namespace brevo

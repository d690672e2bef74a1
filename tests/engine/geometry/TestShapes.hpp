#pragma once
// Closed test shapes as plain arrays, wound outward counter-clockwise, with seams where real models
// have them: for the geometry tests and for the tests of what the scene builds on them.
#include "engine/geometry/MeshArrays.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace brevo::test {

using engine::MeshArrays;
using MeshPtr = std::shared_ptr<MeshArrays>;

inline void AddQuad(MeshArrays& m, int sub, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 pts[4] = {a, b, c, d};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    m.positions.push_back(pts[k]);
    m.normals.push_back(n);
    m.uvs.push_back(uvs[k]);
  }
  m.subMeshes[static_cast<std::size_t>(sub)].insert(m.subMeshes[static_cast<std::size_t>(sub)].end(),
                                                    {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Unit cube centred on the origin, four vertices per face; faces facing +-x in sub-mesh 0, the
// others in sub-mesh 1.
inline MeshPtr Cube() {
  auto m = std::make_shared<MeshArrays>();
  m->subMeshes.resize(2);
  const float h = 0.5f;
  AddQuad(*m, 0, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
  AddQuad(*m, 0, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
  AddQuad(*m, 1, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
  AddQuad(*m, 1, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
  AddQuad(*m, 1, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
  AddQuad(*m, 1, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
  return m;
}

// Two copies of the cube, each with vertices of its own: every edge of a cut through it comes twice
// over, so that the outline is not one where each point has a single edge in and out.
inline MeshPtr TwoCopiesOfACube() {
  const MeshPtr m = Cube(), other = Cube();
  const auto base = static_cast<std::uint32_t>(m->positions.size());
  m->positions.insert(m->positions.end(), other->positions.begin(), other->positions.end());
  m->normals.insert(m->normals.end(), other->normals.begin(), other->normals.end());
  m->uvs.insert(m->uvs.end(), other->uvs.begin(), other->uvs.end());
  for (std::size_t s = 0; s < m->subMeshes.size(); ++s) {
    for (std::uint32_t i : other->subMeshes[s]) m->subMeshes[s].push_back(base + i);
  }
  return m;
}

// Latitude-longitude sphere with a UV seam and single pole vertices (no zero-area triangles).
inline MeshPtr Sphere(float r, int segments, int rings) {
  auto m = std::make_shared<MeshArrays>();
  m->subMeshes.resize(1);
  auto& idx = m->subMeshes[0];
  auto add = [&](glm::vec3 n, glm::vec2 uv) {
    m->positions.push_back(n * r);
    m->normals.push_back(n);
    m->uvs.push_back(uv);
    m->colors.push_back({uv.x, uv.y, 0.5f, 1.0f});
    return static_cast<std::uint32_t>(m->positions.size() - 1);
  };
  const std::uint32_t top = add({0, 1, 0}, {0.5f, 0}), bottom = add({0, -1, 0}, {0.5f, 1});
  const std::uint32_t first = static_cast<std::uint32_t>(m->positions.size());
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int y = 1; y < rings; ++y) {
    const float theta = glm::pi<float>() * static_cast<float>(y) / static_cast<float>(rings);
    for (int x = 0; x <= segments; ++x) {
      // The seam's two columns share their positions exactly, as exported models do.
      const float phi = glm::two_pi<float>() * static_cast<float>(x % segments) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
      add(n, {static_cast<float>(x) / static_cast<float>(segments), static_cast<float>(y) / static_cast<float>(rings)});
    }
  }
  const auto bands = static_cast<std::uint32_t>(rings - 2);
  for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(segments); ++x) {
    idx.insert(idx.end(), {top, first + x, first + x + 1});
    const std::uint32_t last = first + bands * row;
    idx.insert(idx.end(), {bottom, last + x + 1, last + x});
    for (std::uint32_t y = 0; y < bands; ++y) {
      const std::uint32_t a = first + y * row + x, b = a + 1, c = a + row, d = c + 1;
      idx.insert(idx.end(), {a, c, d, a, d, b});
    }
  }
  return m;
}

// Torus around the y axis, rows of vertices repeated at the seams.
inline MeshPtr Torus(float major, float minor, int segments, int sides) {
  auto m = std::make_shared<MeshArrays>();
  m->subMeshes.resize(1);
  const auto row = static_cast<std::uint32_t>(sides + 1);
  for (int i = 0; i <= segments; ++i) {
    const float u = glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
    const glm::vec3 radial(std::cos(u), 0, std::sin(u));
    for (int j = 0; j <= sides; ++j) {
      const float v = glm::two_pi<float>() * static_cast<float>(j % sides) / static_cast<float>(sides);
      const glm::vec3 n = radial * std::cos(v) + glm::vec3(0, std::sin(v), 0);
      m->positions.push_back(radial * major + n * minor);
      m->normals.push_back(n);
      m->uvs.push_back({static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j) / static_cast<float>(sides)});
    }
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
      const std::uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      m->subMeshes[0].insert(m->subMeshes[0].end(), {a, b, d, a, d, c});
    }
  }
  return m;
}

// A U-shaped prism (3 wide, 3 high, a 1 x 2 notch from the top) from z = 0 to z = 1.
inline MeshPtr UPrism() {
  const std::vector<glm::vec2> p = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  const std::vector<std::uint32_t> face = {0, 1, 4, 0, 4, 5, 1, 2, 4, 2, 3, 4, 0, 5, 7, 5, 6, 7};
  auto m = std::make_shared<MeshArrays>();
  m->subMeshes.resize(1);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
    AddQuad(*m, 0, {a, 0}, {b, 0}, {b, 1}, {a, 1});
  }
  for (int z = 0; z <= 1; ++z) {
    const auto base = static_cast<std::uint32_t>(m->positions.size());
    for (const auto& q : p) {
      m->positions.push_back({q, static_cast<float>(z)});
      m->normals.push_back({0, 0, z ? 1.0f : -1.0f});
      m->uvs.push_back(q / 3.0f);
    }
    for (std::size_t t = 0; t < face.size(); t += 3) {
      const std::uint32_t a = base + face[t], b = base + face[t + 1], c = base + face[t + 2];
      m->subMeshes[0].insert(m->subMeshes[0].end(), z ? std::initializer_list<std::uint32_t>{a, b, c} : std::initializer_list<std::uint32_t>{a, c, b});
    }
  }
  return m;
}

// The engine's built-in sphere as MeshLibrary lays it out: rings from pole to pole, every ring
// a full row of vertices including the seam's repeat.
inline MeshPtr LatLongSphere(float diameter, int segments, int rings) {
  auto m = std::make_shared<MeshArrays>();
  m->subMeshes.resize(1);
  const float r = diameter * 0.5f;
  for (int y = 0; y <= rings; ++y) {
    const float v = static_cast<float>(y) / static_cast<float>(rings);
    const float theta = v * glm::pi<float>();
    for (int x = 0; x <= segments; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(segments);
      const float phi = u * glm::two_pi<float>();
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      m->positions.push_back(n * r);
      m->normals.push_back(n);
      m->uvs.push_back({u, v});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(rings); ++y) {
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(segments); ++x) {
      const std::uint32_t a = y * row + x, b = a + 1, c = a + row, d = c + 1;
      m->subMeshes[0].insert(m->subMeshes[0].end(), {a, c, b, b, c, d});
    }
  }
  return m;
}

// A fruit-sized body of revolution (about 2,000 triangles, a UV seam, single poles), slightly
// lumpy so that no two rings are alike; normals smoothed from the faces, as a model loader makes
// them.
inline MeshPtr Fruit() {
  constexpr int SEGMENTS = 32, RINGS = 33;
  auto m = std::make_shared<MeshArrays>();
  m->subMeshes.resize(1);
  auto add = [&](const glm::vec3& p, const glm::vec2& uv) {
    m->positions.push_back(p);
    m->uvs.push_back(uv);
    return static_cast<std::uint32_t>(m->positions.size() - 1);
  };
  auto radius = [](float theta, float phi) {
    return 0.5f * (1.0f + 0.06f * std::cos(3.0f * phi) * std::sin(theta)) * (1.0f - 0.15f * std::cos(theta) * std::cos(theta));
  };
  const std::uint32_t top = add({0, 0.42f, 0}, {0.5f, 0}), bottom = add({0, -0.42f, 0}, {0.5f, 1});
  const auto first = static_cast<std::uint32_t>(m->positions.size());
  for (int y = 1; y < RINGS; ++y) {
    const float theta = glm::pi<float>() * static_cast<float>(y) / RINGS;
    for (int x = 0; x <= SEGMENTS; ++x) {
      const float phi = glm::two_pi<float>() * static_cast<float>(x) / SEGMENTS;
      const glm::vec3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
      add(dir * radius(theta, phi), {static_cast<float>(x) / SEGMENTS, static_cast<float>(y) / RINGS});
    }
  }
  auto& idx = m->subMeshes[0];
  const std::uint32_t row = SEGMENTS + 1, bands = RINGS - 2;
  for (std::uint32_t x = 0; x < SEGMENTS; ++x) {
    idx.insert(idx.end(), {top, first + x, first + x + 1});
    idx.insert(idx.end(), {bottom, first + bands * row + x + 1, first + bands * row + x});
    for (std::uint32_t y = 0; y < bands; ++y) {
      const std::uint32_t a = first + y * row + x, b = a + 1, c = a + row, d = c + 1;
      idx.insert(idx.end(), {a, c, d, a, d, b});
    }
  }
  m->normals = engine::SmoothNormals(m->positions, m->subMeshes);
  return m;
}

}  // namespace brevo::test

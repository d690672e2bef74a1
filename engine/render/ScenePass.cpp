#include "engine/render/ScenePass.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/render/BlobShadow.hpp"
#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteStream.hpp"
#include "engine/render/TextMesh3D.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TrailRenderer.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine {

struct ScenePass::Range {
  std::size_t first, count;
  const Texture* texture;
  bool additive;
};

struct ScenePass::Item {
  const Mesh* mesh;
  const Material* material;
  int subMesh;
  glm::mat4 model;
  float distance;  // from the camera, for far-to-near blending
};

namespace {

// Light from above, slightly from the camera's side, when the scene has none.
const glm::vec3 DEFAULT_LIGHT_DIR = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.6f));
constexpr float SHADOW_LIFT = 0.01f;  // above the ground, so the disc does not fight with it

void Quad(std::vector<SpriteVertex>& out, const glm::vec3 c[4], const glm::vec4& color) {
  // Corners: top-left, top-right, bottom-right, bottom-left; v = 0 at the top.
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) out.push_back({c[i], uv[i], color});
}

}  // namespace

ScenePass::ScenePass(Renderer& renderer, const Camera& camera, RenderStats& stats)
    : renderer_(renderer), camera_(camera), stats_(stats) {
  viewProj_ = camera.viewProjectionMatrix();
  eye_ = camera.transform()->position();
  right_ = camera.transform()->right();
  up_ = camera.transform()->up();
}

void ScenePass::Draw() {
  std::vector<Item> opaque, transparent;
  CollectMeshes(opaque, transparent);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Group by material, then mesh, so consecutive draws share state. Keyed by creation, not address:
  // where two surfaces lie at the same depth the later draw wins, and that must be the same one
  // in every run (a recorded run's pictures come out identical).
  std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    const std::uint64_t ma = a.material->order.value(), mb = b.material->order.value();
    return ma != mb ? ma < mb : a.mesh->order.value() < b.mesh->order.value();
  });
  DrawMeshItems(opaque);
  stats_.opaqueDraws += static_cast<int>(opaque.size());
  renderer_.passClock().Lap(RenderPass::Opaque);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawSprites(true);
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Item& a, const Item& b) { return a.distance > b.distance; });
  DrawMeshItems(transparent);
  stats_.transparentDraws += static_cast<int>(transparent.size());
  DrawSprites(false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  renderer_.passClock().Lap(RenderPass::Transparent);
}

void ScenePass::SetLight() {
  Shader* s = BuiltinShaders::Get(BuiltinShader::Mesh);
  glm::vec3 dir = DEFAULT_LIGHT_DIR, color(0.8f), ambient(0.45f);
  for (const Light* l : renderer_.lights()) {
    if (!l->isActiveAndEnabled()) continue;
    dir = l->direction();
    color = l->color * l->intensity;
    ambient = l->ambient;
    break;
  }
  glUniform3fv(s->Location("uLightDir"), 1, glm::value_ptr(dir));
  glUniform3fv(s->Location("uLightColor"), 1, glm::value_ptr(color));
  glUniform3fv(s->Location("uAmbient"), 1, glm::value_ptr(ambient));
}

void ScenePass::CollectMeshes(std::vector<Item>& opaque, std::vector<Item>& transparent) {
  const Frustum frustum(viewProj_);
  for (const MeshRenderer* r : renderer_.meshRenderers()) {
    if (!r->isActiveAndEnabled()) continue;
    const auto mesh = r->mesh();
    if (!mesh || mesh->positions.empty()) continue;
    const glm::mat4 model = r->transform()->localToWorldMatrix();
    // Most of a level lies behind the camera or far ahead of it.
    if (!frustum.Intersects(mesh->bounds().Transformed(model))) {
      ++stats_.culled;
      continue;
    }
    const float distance = glm::length(glm::vec3(model[3]) - eye_);
    for (int i = 0; i < mesh->subMeshCount(); ++i) {
      const Material& m = r->MaterialFor(i);
      (m.transparent() ? transparent : opaque).push_back({mesh.get(), &m, i, model, distance});
    }
  }
}

void ScenePass::DrawMeshItems(const std::vector<Item>& items) {
  if (items.empty()) return;
  Shader* s = BuiltinShaders::Get(BuiltinShader::Mesh);
  if (!s) return;
  s->Use();
  glUniformMatrix4fv(s->Location("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform1i(s->Location("uTexture"), 0);
  SetLight();
  const int locModel = s->Location("uModel"), locNormal = s->Location("uNormalMatrix");
  const Material* boundMaterial = nullptr;
  const Mesh* boundMesh = nullptr;
  for (const Item& it : items) {
    if (it.material != boundMaterial) {
      const Material& m = *it.material;
      glUniform4fv(s->Location("uColor"), 1, glm::value_ptr(m.color));
      glUniform1f(s->Location("uLit"), m.lit() ? 1.0f : 0.0f);
      glUniform3fv(s->Location("uEmission"), 1, glm::value_ptr(m.emission));
      glUniform4f(s->Location("uUvTransform"), m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
      (m.texture ? m.texture.get() : Texture::White().get())->Bind(0);
      boundMaterial = it.material;
      ++stats_.stateChanges;
    }
    if (it.mesh != boundMesh) {
      if (!it.mesh->Bind()) continue;
      boundMesh = it.mesh;
      ++stats_.stateChanges;
    }
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(it.model));
    glUniformMatrix4fv(locModel, 1, GL_FALSE, glm::value_ptr(it.model));
    glUniformMatrix3fv(locNormal, 1, GL_FALSE, glm::value_ptr(normal));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.mesh->SubMeshIndexCount(it.subMesh)), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(it.mesh->SubMeshOffset(it.subMesh)));
    ++stats_.drawCalls;
    ++stats_.meshDraws;
  }
  glBindVertexArray(0);
}

void ScenePass::AddShadows(std::vector<SpriteVertex>& out) const {
  const QualitySettings& q = Quality::Get().settings();
  if (q.shadows == ShadowQuality::None) return;
  for (const BlobShadow* b : renderer_.blobShadows()) {
    if (!b->isActiveAndEnabled() || (!b->essential && !q.blobShadowsOnProps)) continue;
    const float a = b->CurrentOpacity();
    if (a <= 0.0f) continue;
    const glm::vec3 p = b->transform()->position();
    const float h = b->CurrentSize() * 0.5f;
    const float y = b->groundHeight + SHADOW_LIFT;
    const glm::vec3 c[4] = {{p.x - h, y, p.z + h}, {p.x + h, y, p.z + h}, {p.x + h, y, p.z - h}, {p.x - h, y, p.z - h}};
    Quad(out, c, {0, 0, 0, a});
  }
}

void ScenePass::AddTrails(std::vector<SpriteVertex>& out) const {
  const float now = Engine::Get().time().time;
  for (const TrailRenderer* t : renderer_.trails()) {
    if (!t->isActiveAndEnabled()) continue;
    std::vector<TrailPoint> pts(t->points().begin(), t->points().end());
    const glm::vec3 head = t->transform()->position();
    if (t->emitting && (pts.empty() || glm::length(pts.back().position - head) > 1e-4f)) pts.push_back({head, now});
    if (pts.size() < 2) continue;
    std::vector<glm::vec3> left(pts.size()), rightSide(pts.size());
    std::vector<glm::vec4> colors(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const glm::vec3 prev = pts[i == 0 ? 0 : i - 1].position;
      const glm::vec3 next = pts[std::min(i + 1, pts.size() - 1)].position;
      glm::vec3 side = glm::cross(next - prev, eye_ - pts[i].position);
      const float len = glm::length(side);
      side = len > 1e-6f ? side / len : right_;
      const float age = t->time > 0.0f ? std::clamp((now - pts[i].time) / t->time, 0.0f, 1.0f) : 0.0f;
      const float half = t->WidthAt(age) * 0.5f;
      left[i] = pts[i].position - side * half;
      rightSide[i] = pts[i].position + side * half;
      colors[i] = glm::mix(t->startColor, t->endColor, age);
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const SpriteVertex a{left[i], {0, 0}, colors[i]}, b{rightSide[i], {0, 1}, colors[i]};
      const SpriteVertex c{left[i + 1], {1, 0}, colors[i + 1]}, d{rightSide[i + 1], {1, 1}, colors[i + 1]};
      out.insert(out.end(), {a, b, d, a, d, c});
    }
  }
}

void ScenePass::AddParticles(std::vector<SpriteVertex>& verts, std::vector<Range>& ranges) {
  for (const ParticleSystem* ps : renderer_.particleSystems()) {
    if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
    const std::size_t from = verts.size();
    for (const Particle& p : ps->particles()) {
      const glm::vec3 r = right_ * (p.size * 0.5f), u = up_ * (p.size * 0.5f);
      const glm::vec3 c[4] = {p.position - r + u, p.position + r + u, p.position + r - u, p.position - r - u};
      Quad(verts, c, p.color);
    }
    stats_.particles += ps->particleCount();
    ranges.push_back({from, verts.size() - from, ps->texture(), ps->additive});
  }
}

void ScenePass::AddText(std::vector<SpriteVertex>& verts, std::vector<Range>& ranges) const {
  for (const TextMesh3D* t : renderer_.textMeshes()) {
    if (!t->isActiveAndEnabled() || t->text.empty()) continue;
    const TextImage img = t->Image();
    if (!img.texture) continue;
    const glm::vec2 size = t->WorldSize() * 0.5f;
    glm::vec3 c[4];
    if (t->billboard) {
      const glm::vec3 o = t->transform()->position(), r = right_ * size.x, u = up_ * size.y;
      c[0] = o - r + u, c[1] = o + r + u, c[2] = o + r - u, c[3] = o - r - u;
    } else {
      const glm::mat4 m = t->transform()->localToWorldMatrix();
      const glm::vec2 local[4] = {{-size.x, size.y}, {size.x, size.y}, {size.x, -size.y}, {-size.x, -size.y}};
      for (int i = 0; i < 4; ++i) c[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
    }
    const std::size_t from = verts.size();
    Quad(verts, c, t->color);
    ranges.push_back({from, verts.size() - from, img.texture.get(), false});
  }
}

void ScenePass::DrawSprites(bool shadows) {
  std::vector<SpriteVertex> verts;
  std::vector<Range> ranges;
  if (shadows) {
    AddShadows(verts);
    if (!verts.empty()) ranges.push_back({0, verts.size(), Renderer::SoftDotTexture().get(), false});
  } else {
    AddTrails(verts);
    if (!verts.empty()) ranges.push_back({0, verts.size(), nullptr, false});
    AddParticles(verts, ranges);
    AddText(verts, ranges);
  }
  if (ranges.empty() || !SpriteStream::Begin(verts.data(), verts.size(), viewProj_)) return;
  for (const Range& r : ranges) {
    glBlendFunc(GL_SRC_ALPHA, r.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    SpriteStream::DrawRange(r.first, r.count, r.texture);
    ++stats_.drawCalls;
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
}

}  // namespace engine

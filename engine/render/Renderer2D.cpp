#include "engine/render/Renderer2D.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/SpriteStream.hpp"
#include "engine/render/Texture.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

struct Renderer2D::Gpu {
  std::vector<SpriteVertex> staging;
};

namespace {

glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, const glm::vec2& t) { return a + (b - a) * t; }

// Where a ray from the centre of the unit square at this direction leaves it.
glm::vec2 SquareEdge(const glm::vec2& dir) {
  const float m = std::max(std::abs(dir.x), std::abs(dir.y));
  return glm::vec2(0.5f) + dir * (0.5f / m);
}

glm::vec2 StartDirection(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Bottom: return {0, 1};
    case FillOrigin::Right: return {1, 0};
    case FillOrigin::Top: return {0, -1};
    case FillOrigin::Left: return {-1, 0};
  }
  return {0, 1};
}

}  // namespace

Rect2D Rect2D::Intersect(const Rect2D& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Renderer2D::Renderer2D() : gpuState_(std::make_unique<Gpu>()) {}
Renderer2D::~Renderer2D() = default;

void Renderer2D::Begin(int screenWidth, int screenHeight) {
  screenW_ = screenWidth;
  screenH_ = screenHeight;
  vertices_.clear();
  batches_.clear();
  clips_.clear();
  quadCount_ = 0;
  inPass_ = true;
}

void Renderer2D::End() {
  if (!inPass_) return;
  inPass_ = false;
  if (!clips_.empty()) Log::Warn("Renderer2D: {} clip rectangle(s) left pushed at the end of a pass", clips_.size());
  clips_.clear();
  if (gpu_) Flush();
}

void Renderer2D::Push(const Vertex2D* v, std::size_t count, const Texture* texture) {
  if (!inPass_) {
    Log::Error("Renderer2D: drawing outside a pass is ignored");
    return;
  }
  if (count == 0) return;
  const bool clipped = !clips_.empty();
  const Rect2D clip = clipped ? clips_.back() : Rect2D{};
  if (clipped && (clip.w <= 0 || clip.h <= 0)) return;  // fully clipped away
  Batch2D* last = batches_.empty() ? nullptr : &batches_.back();
  const bool same = last && last->texture == texture && last->clipped == clipped &&
                    (!clipped || (last->clip.x == clip.x && last->clip.y == clip.y && last->clip.w == clip.w &&
                                  last->clip.h == clip.h));
  if (!same) batches_.push_back({texture, clipped, clip, vertices_.size(), 0});
  vertices_.insert(vertices_.end(), v, v + count);
  batches_.back().vertexCount += count;
}

void Renderer2D::DrawQuad(const Rect2D& r, const Texture* texture, const UvRect& uv, const glm::vec4& color) {
  const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const glm::vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
  DrawQuad(corners, uvs, texture, color);
}

void Renderer2D::DrawQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Texture* texture,
                          const glm::vec4& color) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  Vertex2D v[6];
  for (int i = 0; i < 6; ++i) v[i] = {corners[order[i]], uvs[order[i]], color};
  Push(v, 6, texture);
  ++quadCount_;
}

void Renderer2D::DrawTriangles(const Vertex2D* vertices, std::size_t count, const Texture* texture) {
  Push(vertices, count - count % 3, texture);
}

void Renderer2D::DrawNineSlice(const Rect2D& rect, const Texture* texture, const UvRect& uv, const glm::vec4& border,
                               const glm::vec4& color, float borderScale) {
  const float texW = texture ? static_cast<float>(texture->width()) : 1.0f;
  const float texH = texture ? static_cast<float>(texture->height()) : 1.0f;
  // Screen sizes of the borders, shrunk together when the rect cannot hold them.
  float l = border.x * borderScale, t = border.y * borderScale, r = border.z * borderScale, b = border.w * borderScale;
  if (l + r > rect.w && l + r > 0) {
    const float k = rect.w / (l + r);
    l *= k, r *= k;
  }
  if (t + b > rect.h && t + b > 0) {
    const float k = rect.h / (t + b);
    t *= k, b *= k;
  }
  const float xs[4] = {rect.x, rect.x + l, rect.x + rect.w - r, rect.x + rect.w};
  const float ys[4] = {rect.y, rect.y + t, rect.y + rect.h - b, rect.y + rect.h};
  const float us[4] = {uv.u0, uv.u0 + border.x / texW, uv.u1 - border.z / texW, uv.u1};
  const float vs[4] = {uv.v0, uv.v0 + border.y / texH, uv.v1 - border.w / texH, uv.v1};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Rect2D cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      if (cell.w <= 0 || cell.h <= 0) continue;
      DrawQuad(cell, texture, {us[col], vs[row], us[col + 1], vs[row + 1]}, color);
    }
  }
}

void Renderer2D::DrawFilled(const Rect2D& rect, const Texture* texture, const UvRect& uv, const glm::vec4& color,
                            FillMethod method, FillOrigin origin, float amount, bool clockwise) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  const glm::vec2 p0(rect.x, rect.y), p1(rect.x + rect.w, rect.y + rect.h);
  const glm::vec2 t0(uv.u0, uv.v0), t1(uv.u1, uv.v1);
  if (method != FillMethod::Radial360) {
    // The filled part in unit coordinates of the quad.
    glm::vec2 a(0.0f), b(1.0f);
    if (method == FillMethod::Horizontal) {
      if (origin == FillOrigin::Right) a.x = 1.0f - amount;
      else b.x = amount;
    } else {
      if (origin == FillOrigin::Top) b.y = amount;
      else a.y = 1.0f - amount;
    }
    const glm::vec2 q0 = Lerp(p0, p1, a), q1 = Lerp(p0, p1, b), s0 = Lerp(t0, t1, a), s1 = Lerp(t0, t1, b);
    DrawQuad(Rect2D{q0.x, q0.y, q1.x - q0.x, q1.y - q0.y}, texture, {s0.x, s0.y, s1.x, s1.y}, color);
    return;
  }
  // A fan from the centre; between the square's corners the edge is straight, so one triangle per
  // stretch between corner angles covers the sector exactly.
  const float total = amount * glm::two_pi<float>();
  const float sign = clockwise ? 1.0f : -1.0f;
  const glm::vec2 start = StartDirection(origin);
  auto at = [&](float angle) {
    const float c = std::cos(sign * angle), s = std::sin(sign * angle);
    return SquareEdge({start.x * c - start.y * s, start.x * s + start.y * c});
  };
  std::vector<Vertex2D> tris;
  float prev = 0.0f;
  for (int k = 0; k <= 4 && prev < total; ++k) {
    const float next = std::min(total, glm::quarter_pi<float>() + glm::half_pi<float>() * static_cast<float>(k));
    const glm::vec2 u[3] = {glm::vec2(0.5f), at(prev), at(next)};
    for (const glm::vec2& n : u) tris.push_back({Lerp(p0, p1, n), Lerp(t0, t1, n), color});
    prev = next;
  }
  if (prev < total) {
    const glm::vec2 u[3] = {glm::vec2(0.5f), at(prev), at(total)};
    for (const glm::vec2& n : u) tris.push_back({Lerp(p0, p1, n), Lerp(t0, t1, n), color});
  }
  Push(tris.data(), tris.size(), texture);
  ++quadCount_;
}

void Renderer2D::PushClip(const Rect2D& rect) { clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect)); }

void Renderer2D::PopClip() {
  if (clips_.empty()) {
    Log::Warn("Renderer2D: PopClip without a PushClip");
    return;
  }
  clips_.pop_back();
}

void Renderer2D::Flush() {
  if (vertices_.empty()) return;
  auto& staging = gpuState_->staging;
  staging.resize(vertices_.size());
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    staging[i] = {glm::vec3(vertices_[i].position, 0.0f), vertices_[i].uv, vertices_[i].color};
  }
  const glm::mat4 proj = glm::ortho(0.0f, static_cast<float>(screenW_), static_cast<float>(screenH_), 0.0f, -1.0f, 1.0f);
  if (!SpriteStream::Begin(staging.data(), staging.size(), proj)) return;
  for (const Batch2D& b : batches_) {
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      const int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
      const int x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.w)), y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.h));
      glScissor(x0, screenH_ - y1, x1 - x0, y1 - y0);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    SpriteStream::DrawRange(b.firstVertex, b.vertexCount, b.texture);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace engine

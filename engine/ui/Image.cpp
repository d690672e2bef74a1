#include "engine/ui/Image.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Device.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Image::SetNativeSize() {
  if (!sprite) return;
  if (RectTransform* rt = rectTransform()) rt->SetSize(sprite->size());
}

namespace {

// The largest rectangle of the sprite's shape centred in rect.
Rect2D Fitted(const Rect2D& rect, const Sprite& sprite) {
  if (sprite.rect.h <= 0 || rect.h <= 0) return rect;
  Rect2D r = rect;
  const float aspect = sprite.rect.w / sprite.rect.h;
  if (rect.w / rect.h > aspect) {
    r.w = rect.h * aspect;
    r.x = rect.x + (rect.w - r.w) * 0.5f;
  } else {
    r.h = rect.w / aspect;
    r.y = rect.y + (rect.h - r.h) * 0.5f;
  }
  return r;
}

}  // namespace

void Image::Submit(Renderer2D& r2d, const Rect2D& rect, const glm::vec4& c, float borderScale) const {
  const Texture* tex = sprite ? sprite->texture.get() : nullptr;
  const UvRect uv = sprite ? sprite->Uv() : UvRect{};
  // A filled picture keeps its shape like a simple one, so a fill over a picture covers it alone.
  const Rect2D fitted = preserveAspect && sprite ? Fitted(rect, *sprite) : rect;
  switch (type) {
    case ImageType::Sliced:
      if (sprite && sprite->hasBorder()) {
        r2d.DrawNineSlice(rect, tex, uv, sprite->border, c, borderScale);
        return;
      }
      break;
    case ImageType::Filled:
      r2d.DrawFilled(fitted, tex, uv, c, fillMethod, fillOrigin, fillAmount, fillClockwise);
      return;
    case ImageType::Simple:
      break;
  }
  r2d.DrawQuad(fitted, tex, uv, c);
}

void Image::Draw(Renderer2D& r2d, float groupAlpha) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const glm::vec4 c = DrawColor(groupAlpha);
  if (c.a <= 0.0f) return;
  if (!AxisAligned()) {
    DrawTransformed(r2d, c);
    return;
  }
  const Rect2D screen = rt->ScreenRect();
  const LocalRect local = rt->rect();
  if (screen.w <= 0 || screen.h <= 0) return;
  Submit(r2d, screen, c, local.w > 0 ? screen.w / local.w : 1.0f);
}

void Image::DrawTransformed(Renderer2D& r2d, const glm::vec4& c) {
  // Build the shape in the rectangle's own space (y flipped to the 2D renderer's y-down frame),
  // then carry every vertex through the object's transform: rotated wheels and tilted icons keep
  // their fills and slices.
  static Renderer2D scratch;
  const RectTransform* rt = rectTransform();
  const LocalRect local = rt->rect();
  scratch.Begin(1, 1);
  Submit(scratch, {local.x, -(local.y + local.h), local.w, local.h}, c, 1.0f);
  scratch.End();
  const glm::mat4 m = transform()->localToWorldMatrix();
  const float h = static_cast<float>(Device::ScreenHeight());
  std::vector<Vertex2D> verts = scratch.vertices();
  for (Vertex2D& v : verts) {
    const glm::vec4 w = m * glm::vec4(v.position.x, -v.position.y, 0.0f, 1.0f);
    v.position = {w.x, h - w.y};
  }
  if (!verts.empty()) r2d.DrawTriangles(verts.data(), verts.size(), sprite ? sprite->texture.get() : nullptr);
}

}  // namespace engine

#include "engine/render/BlobShadow.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"

#include <algorithm>

namespace engine {
namespace {
float Lift(const BlobShadow& s) { return s.transform()->position().y - s.groundHeight; }
}  // namespace

float BlobShadow::CurrentOpacity() const {
  const float h = Lift(*this);
  if (h < -0.01f || fadeHeight <= 0.0f) return 0.0f;
  return opacity * std::clamp(1.0f - h / fadeHeight, 0.0f, 1.0f);
}

float BlobShadow::CurrentSize() const {
  const float h = std::max(Lift(*this), 0.0f);
  return size * (1.0f - 0.4f * std::clamp(h / std::max(fadeHeight, 1e-3f), 0.0f, 1.0f));
}

void BlobShadow::OnEnable() { Renderer::Get().Track(this); }
void BlobShadow::OnDisable() {
  if (Renderer* r = Renderer::TryGet()) r->Untrack(this);
}

}  // namespace engine

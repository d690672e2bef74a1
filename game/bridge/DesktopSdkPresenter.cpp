#include "game/bridge/DesktopSdkPresenter.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/Renderer.hpp"
#include "game/bridge/DesktopSdk.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace brevo {
namespace {

constexpr float BANNER_HEIGHT_SHARE = 0.08f;  // of the screen height
constexpr float NATIVE_HEIGHT_SHARE = 0.12f;  // of the screen height
constexpr float SHAKE_AMPLITUDE = 0.12f;       // world units at full strength
const glm::vec4 PANEL_COLOR{0.08f, 0.09f, 0.14f, 0.96f};
const glm::vec4 BANNER_COLOR{0.12f, 0.32f, 0.62f, 1.0f};
const glm::vec4 NATIVE_COLOR{0.16f, 0.46f, 0.36f, 1.0f};
const glm::vec4 SKIP_COLOR{0.95f, 0.95f, 0.95f, 0.9f};

void DrawText(engine::Renderer2D& r2d, const std::string& text, int size, glm::vec4 color, glm::vec2 centre) {
  engine::TextStyle style;
  style.size = size;
  style.color = color;
  const engine::TextImage image = engine::FontCache::Get().Render(text, style);
  if (!image.texture) return;
  r2d.DrawQuad({centre.x - image.width / 2.0f, centre.y - image.height / 2.0f, float(image.width), float(image.height)},
               image.texture.get());
}

}  // namespace

DesktopSdkPresenter::DesktopSdkPresenter() {
  engine::Engine::Get().AddSystem(engine::Stage::Input, this);
  engine::Engine::Get().AddSystem(engine::Stage::EndOfFrame, this);
  engine::Renderer::Get().AddLayer(this);
}

DesktopSdkPresenter::~DesktopSdkPresenter() {
  if (engine::Renderer* r = engine::Renderer::TryGet()) r->RemoveLayer(this);
  if (engine::Engine* e = engine::Engine::TryGet()) e->RemoveSystem(this);
}

engine::Rect2D DesktopSdkPresenter::SkipButtonRect(int w, int h) const {
  const float bw = w * 0.22f;
  const float bh = h * 0.05f;
  return {w - bw - w * 0.04f, h * 0.04f, bw, bh};
}

engine::Rect2D DesktopSdkPresenter::NativeSlotRect(const DesktopSdk& sdk, int w, int h) {
  const float x = std::min(float(sdk.nativeX()), w * 0.25f);
  const float sh = h * NATIVE_HEIGHT_SHARE;
  const float bottom = h - h * BANNER_HEIGHT_SHARE - float(sdk.nativeY());
  return {x, std::max(0.0f, bottom - sh), w - 2.0f * x, sh};
}

engine::Rect2D DesktopSdkPresenter::BannerRect(int w, int h) {
  const float bh = float(h) * BANNER_HEIGHT_SHARE;
  return {0.0f, float(h) - bh, float(w), bh};
}

void DesktopSdkPresenter::Run(engine::Stage stage, float) {
  DesktopSdk* sdk = DesktopSdk::Active();
  if (stage == engine::Stage::Input) {
    UndoShake();
    if (sdk) HandleTouches(*sdk);
  } else if (sdk) {
    // After the followers placed the camera and before the frame is drawn.
    ApplyShake(*sdk);
  }
}

void DesktopSdkPresenter::HandleTouches(DesktopSdk& sdk) {
  const DesktopAdPanel* panel = sdk.panel();
  if (!panel || !panel->skippable()) return;
  const engine::Rect2D skip = SkipButtonRect(screenW_, screenH_);
  for (const engine::Touch& t : engine::Input::Get().allTouches()) {
    if (t.phase == engine::TouchPhase::Ended && skip.Contains(t.position)) {
      sdk.PressSkip();
      return;
    }
  }
}

void DesktopSdkPresenter::ApplyShake(const DesktopSdk& sdk) {
  const float strength = sdk.shakeStrength();
  engine::Camera* cam = strength > 0 ? engine::Camera::main() : nullptr;
  if (!cam) return;
  engine::Transform* t = cam->transform();
  cameraRest_ = t->position();
  const float phase = sdk.shakeSecondsLeft() * 90.0f;
  const float a = SHAKE_AMPLITUDE * strength;
  t->SetPosition(cameraRest_ + glm::vec3(std::sin(phase) * a, std::cos(phase * 1.3f) * a * 0.6f, 0.0f));
  shaken_ = true;
}

void DesktopSdkPresenter::UndoShake() {
  if (!shaken_) return;
  shaken_ = false;
  if (engine::Camera* cam = engine::Camera::main()) cam->transform()->SetPosition(cameraRest_);
}

void DesktopSdkPresenter::Render(engine::Renderer2D& r2d) {
  screenW_ = r2d.screenWidth();
  screenH_ = r2d.screenHeight();
  const DesktopSdk* sdk = DesktopSdk::Active();
  if (!sdk) return;
  const float w = float(screenW_), h = float(screenH_);
  const int textSize = static_cast<int>(h * 0.03f);
  // Looked up as drawn, so a change of language shows on the next frame.
  engine::Localization& loc = engine::Localization::Get();
  if (sdk->nativeShown()) {
    const engine::Rect2D slot = NativeSlotRect(*sdk, screenW_, screenH_);
    r2d.DrawQuad(slot, nullptr, {}, NATIVE_COLOR);
    DrawText(r2d, loc.Translate("ad_native_title"), textSize, glm::vec4(1.0f), {slot.x + slot.w / 2, slot.y + slot.h / 2});
  }
  if (sdk->bannerShown()) {
    const engine::Rect2D banner = BannerRect(screenW_, screenH_);
    r2d.DrawQuad(banner, nullptr, {}, BANNER_COLOR);
    DrawText(r2d, loc.Translate("ad_banner_title"), textSize, glm::vec4(1.0f), {w / 2, banner.y + banner.h / 2});
  }
  const DesktopAdPanel* panel = sdk->panel();
  if (!panel) return;
  r2d.DrawQuad({0, 0, w, h}, nullptr, {}, PANEL_COLOR);
  const bool video = panel->kind() == DesktopAdPanel::Kind::RewardedVideo;
  DrawText(r2d, loc.Translate(video ? "ad_video_title" : "ad_interstitial_title"), textSize * 2, glm::vec4(1.0f), {w / 2, h * 0.42f});
  DrawText(r2d, fmt::format("{}", panel->CountdownSeconds()), textSize * 3, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f),
           {w / 2, h * 0.55f});
  if (panel->skippable()) {
    const engine::Rect2D skip = SkipButtonRect(screenW_, screenH_);
    r2d.DrawQuad(skip, nullptr, {}, SKIP_COLOR);
    DrawText(r2d, loc.Translate("ad_skip_title"), textSize, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f), {skip.x + skip.w / 2, skip.y + skip.h / 2});
  }
}

}  // namespace brevo

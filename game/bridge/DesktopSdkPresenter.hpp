#pragma once
// Draws what the desktop SDK simulates: the banner strip at the bottom, the native advert slot
// above it, the full-screen advert
// panels with their countdown and the rewarded video's skip button, and the screen shake of a
// vibration. Touches on the skip button press it. Installed once per engine by the app.
#include "engine/core/Engine.hpp"
#include "engine/render/Renderer2D.hpp"

#include <glm/glm.hpp>

namespace brevo {

class DesktopSdk;

class DesktopSdkPresenter : public engine::EngineService, public engine::FrameSystem, public engine::IRenderLayer {
 public:
  DesktopSdkPresenter();
  ~DesktopSdkPresenter() override;
  static DesktopSdkPresenter& Install() { return engine::Engine::Get().Service<DesktopSdkPresenter>(); }

  // Above every interface canvas: an advert covers the whole game.
  int RenderOrder() const override { return 1000; }
  void Render(engine::Renderer2D& r2d) override;
  void Run(engine::Stage stage, float dt) override;

  // Where the skip button is drawn, in screen pixels (for the bot and tests).
  engine::Rect2D SkipButtonRect(int screenWidth, int screenHeight) const;
  // Where the native slot is drawn, in screen pixels (origin top-left): across the screen within
  // the SDK's x inset, its bottom y pixels above the banner's strip.
  static engine::Rect2D NativeSlotRect(const DesktopSdk& sdk, int screenWidth, int screenHeight);
  // Where the bottom banner is drawn while it shows: across the window's foot.
  static engine::Rect2D BannerRect(int screenWidth, int screenHeight);

 private:
  void HandleTouches(DesktopSdk& sdk);
  void ApplyShake(const DesktopSdk& sdk);
  void UndoShake();

  bool shaken_ = false;
  glm::vec3 cameraRest_{0.0f};
  int screenW_ = 540;
  int screenH_ = 960;
};

}  // namespace brevo

#pragma once
// The renderer: an engine service that draws every frame at Stage::Render.
//
//   GL mode (a Window is open when the renderer is created): the frame is drawn into an offscreen
//   target of the window's drawable size — opaque 3D, then transparent 3D (blob shadows, blended
//   surfaces far to near, trails, particles, 3D text), then the render layers (the UI canvases) in
//   order — then copied to the window and shown. The target keeps the frame, so ReadPixels and
//   SaveScreenshot read exactly what was shown. A multisampled frame is resolved once, by whoever
//   needs it first: presenting resolves it straight into the window where the driver allows, and
//   reading resolves it into the plain target. A window nobody can see (hidden, minimised, or on
//   SDL's offscreen driver) is not presented to, so its frames are resolved only when read.
//   The target's anti-aliasing is Quality's; on a software rasteriser (named by the GL renderer
//   string) Quality::SOFTWARE_ANTI_ALIASING at most, unless the player chose otherwise.
//   Null mode (no window: headless runs and scene tests): no GL call at all. Components still
//   register, simulate and report bounds, and the 2D pass still records its quads.
//
// The app's loop: Window::Open(w, h, "Brevo") (false: run headless), then Renderer::Get() once so
// an empty scene still clears, then engine.Tick(dt) per frame — the renderer draws and presents
// inside it. For --screenshot FILE --frames N: after the N-th Tick call SaveScreenshot(FILE).
#include "engine/core/Engine.hpp"
#include "engine/render/RenderPassClock.hpp"
#include "engine/render/Renderer2D.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class BlobShadow;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Texture;
class TextMesh3D;
class TrailRenderer;

struct RenderStats {
  int drawCalls = 0;       // every GL draw of the frame
  int meshDraws = 0;       // sub-meshes drawn
  int opaqueDraws = 0;
  int transparentDraws = 0;
  int uiDrawCalls = 0;
  int particles = 0;       // live particles drawn
  int stateChanges = 0;    // material and mesh switches of the 3D passes
  int culled = 0;          // mesh renderers outside the camera's view, not drawn
};

class Renderer : public EngineService, public FrameSystem {
 public:
  Renderer();
  ~Renderer() override;

  static Renderer& Get() { return Engine::Get().Service<Renderer>(); }
  static Renderer* TryGet();

  // True when drawing with GL; false in null mode.
  bool gpu() const { return gpu_; }

  void Run(Stage stage, float dt) override;
  // Draws one frame into the target (what Run does before presenting).
  void RenderFrame();
  // Whether frames are copied to the window and swapped (default on in GL mode) while the window
  // can be seen (Window::isShown).
  void SetPresent(bool on) { present_ = on; }
  // Whether the interface layers are still laid out and recorded in null mode (default on, so
  // interface tests can look at the quads). Headless game runs turn it off: nobody sees them.
  void SetRecordLayersWithoutGpu(bool on) { recordLayersWithoutGpu_ = on; }

  // Layers drawn over the 3D scene, by RenderOrder, then order of adding.
  void AddLayer(IRenderLayer* layer);
  void RemoveLayer(IRenderLayer* layer);
  Renderer2D& renderer2D() { return r2d_; }

  // The last frame's pixels, rows top first, RGBA. Empty in null mode.
  std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
  // One pixel of the last frame, x and y from the top-left; (0,0,0,0) outside or in null mode.
  glm::u8vec4 ReadPixel(int x, int y) const;
  // Writes the last frame as PNG; false (logged) in null mode or when the file cannot be written.
  bool SaveScreenshot(const std::string& path) const;
  int targetWidth() const { return targetW_; }
  int targetHeight() const { return targetH_; }
  // MSAA samples of the target (Quality's anti-aliasing, limited by the driver); 0 when off.
  int samples() const { return samples_; }

  const RenderStats& stats() const { return stats_; }
  // Time per pass of the frames drawn with GL (the F3 read-out shows it). Finishing each pass
  // (SetFinishEachPass) also gives the GL time of each, at the cost of a stalled pipeline.
  RenderPassClock& passClock() { return passClock_; }
  const RenderPassClock& passClock() const { return passClock_; }
  std::int64_t framesRendered() const { return frames_; }

  // Registration of the scene's drawables (their OnEnable / OnDisable call these).
  void Track(Camera* c);
  void Untrack(Camera* c);
  void Track(Light* l);
  void Untrack(Light* l);
  void Track(MeshRenderer* r);
  void Untrack(MeshRenderer* r);
  void Track(ParticleSystem* p);
  void Untrack(ParticleSystem* p);
  void Track(TrailRenderer* t);
  void Untrack(TrailRenderer* t);
  void Track(TextMesh3D* t);
  void Untrack(TextMesh3D* t);
  void Track(BlobShadow* b);
  void Untrack(BlobShadow* b);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }
  const std::vector<TextMesh3D*>& textMeshes() const { return textMeshes_; }
  const std::vector<BlobShadow*>& blobShadows() const { return blobShadows_; }

  // The colour the frame clears to when no camera is active.
  glm::vec4 fallbackClearColor{0.0f, 0.0f, 0.0f, 1.0f};

  // A soft round white dot (particles, blob shadows).
  static const std::shared_ptr<Texture>& SoftDotTexture();

 private:
  void EnsureTarget();
  // A software rasteriser gets a cheaper anti-aliasing tier; logged with the driver's name.
  void ApplyDriverTier();
  void ReleaseTarget();
  void DrawCameras();
  // Fills the plain target from the multisampled one, once per frame.
  void Resolve() const;
  // Resolves the multisampled frame into the window instead; false when that cannot be done.
  bool ResolveIntoWindow();
  void DrawLayers();
  void Present();

  bool gpu_ = false;
  bool recordLayersWithoutGpu_ = true;
  bool present_ = true;
  unsigned generation_ = 0;
  // The frame is drawn into the multisampled target when anti-aliasing is on, then resolved into
  // the plain one, which ReadPixels and Present read.
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  unsigned msFbo_ = 0, msColorRb_ = 0, msDepthRb_ = 0;
  int targetW_ = 0, targetH_ = 0;
  int samples_ = 0;
  mutable bool resolved_ = true;  // the plain target holds the last frame
  bool directResolve_ = true;
  bool directResolveChecked_ = false;
  std::int64_t frames_ = 0;
  RenderStats stats_;
  RenderPassClock passClock_;
  Renderer2D r2d_;
  std::vector<IRenderLayer*> layers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<TrailRenderer*> trails_;
  std::vector<TextMesh3D*> textMeshes_;
  std::vector<BlobShadow*> blobShadows_;
};

}  // namespace engine

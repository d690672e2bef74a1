#include "engine/render/Renderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ScenePass.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace engine {
namespace {

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void Remove(std::vector<T*>& list, T* item) {
  std::erase(list, item);
}

}  // namespace

Renderer::Renderer() {
  gpu_ = Window::isOpen();
  r2d_.SetGpuEnabled(gpu_);
  // Screen conversions made before the first frame already see the window's size.
  if (gpu_) Device::SetScreenSize(Window::DrawableWidth(), Window::DrawableHeight());
  Engine::Get().AddSystem(Stage::Render, this);
}

Renderer::~Renderer() {
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
  ReleaseTarget();
}

Renderer* Renderer::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->FindService<Renderer>() : nullptr;
}

void Renderer::Track(Camera* c) { AddUnique(cameras_, c); }
void Renderer::Untrack(Camera* c) { Remove(cameras_, c); }
void Renderer::Track(Light* l) { AddUnique(lights_, l); }
void Renderer::Untrack(Light* l) { Remove(lights_, l); }
void Renderer::Track(MeshRenderer* r) { AddUnique(meshRenderers_, r); }
void Renderer::Untrack(MeshRenderer* r) { Remove(meshRenderers_, r); }
void Renderer::Track(ParticleSystem* p) { AddUnique(particleSystems_, p); }
void Renderer::Untrack(ParticleSystem* p) { Remove(particleSystems_, p); }
void Renderer::Track(TrailRenderer* t) { AddUnique(trails_, t); }
void Renderer::Untrack(TrailRenderer* t) { Remove(trails_, t); }
void Renderer::Track(TextMesh3D* t) { AddUnique(textMeshes_, t); }
void Renderer::Untrack(TextMesh3D* t) { Remove(textMeshes_, t); }
void Renderer::Track(BlobShadow* b) { AddUnique(blobShadows_, b); }
void Renderer::Untrack(BlobShadow* b) { Remove(blobShadows_, b); }

void Renderer::AddLayer(IRenderLayer* layer) {
  if (!layer || std::find(layers_.begin(), layers_.end(), layer) != layers_.end()) return;
  layers_.push_back(layer);
}

void Renderer::RemoveLayer(IRenderLayer* layer) { std::erase(layers_, layer); }

void Renderer::Run(Stage, float) {
  RenderFrame();
  if (gpu_ && present_ && Window::isShown()) Present();
}

void Renderer::ReleaseTarget() {
  if (fbo_ && generation_ == Window::contextGeneration() && Window::isOpen()) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colorRb_);
    glDeleteRenderbuffers(1, &depthRb_);
    if (msFbo_) {
      glDeleteFramebuffers(1, &msFbo_);
      glDeleteRenderbuffers(1, &msColorRb_);
      glDeleteRenderbuffers(1, &msDepthRb_);
    }
  }
  fbo_ = colorRb_ = depthRb_ = 0;
  msFbo_ = msColorRb_ = msDepthRb_ = 0;
}

namespace {

// A framebuffer with a colour and a depth-stencil renderbuffer of `samples` (0: single-sampled).
bool MakeTarget(int w, int h, int samples, unsigned& fbo, unsigned& color, unsigned& depth) {
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

int SupportedSamples(int wanted) {
  if (wanted <= 0) return 0;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  return std::min(wanted, static_cast<int>(maxSamples));
}

}  // namespace

void Renderer::EnsureTarget() {
  const int w = std::max(1, Window::DrawableWidth()), h = std::max(1, Window::DrawableHeight());
  if (generation_ != Window::contextGeneration()) {
    fbo_ = colorRb_ = depthRb_ = 0;  // names of a dead context
    msFbo_ = msColorRb_ = msDepthRb_ = 0;
    generation_ = Window::contextGeneration();
    ApplyDriverTier();
  }
  const int samples = SupportedSamples(Quality::Get().antiAliasing());
  if (fbo_ && w == targetW_ && h == targetH_ && samples == samples_) return;
  ReleaseTarget();
  targetW_ = w;
  targetH_ = h;
  samples_ = samples;
  directResolve_ = true;
  directResolveChecked_ = false;
  if (!MakeTarget(w, h, 0, fbo_, colorRb_, depthRb_)) Log::Error("render target of {}x{} is incomplete", w, h);
  if (samples_ > 0 && !MakeTarget(w, h, samples_, msFbo_, msColorRb_, msDepthRb_)) {
    Log::Warn("anti-aliasing with {} samples is unavailable; drawing without it", samples_);
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColorRb_);
    glDeleteRenderbuffers(1, &msDepthRb_);
    msFbo_ = msColorRb_ = msDepthRb_ = 0;
    samples_ = 0;
  }
}

void Renderer::ApplyDriverTier() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "an unnamed GL renderer";
  const bool software = IsSoftwareRasterizer(renderer);
  Quality& quality = Quality::Get();
  quality.SetDriverAntiAliasingLimit(software ? std::optional<int>(Quality::SOFTWARE_ANTI_ALIASING) : std::nullopt);
  if (quality.playerAntiAliasing()) {
    Log::Info("drawing with {}: anti-aliasing {}x, the player's choice", renderer, quality.antiAliasing());
  } else if (software) {
    Log::Info("drawing with {}, a software rasteriser: anti-aliasing at most {}x (a player's choice overrides it)",
              renderer, Quality::SOFTWARE_ANTI_ALIASING);
  } else {
    Log::Info("drawing with {}: anti-aliasing as the quality level sets it", renderer);
  }
}

void Renderer::RenderFrame() {
  stats_ = {};
  ++frames_;
  gpu_ = Window::isOpen();
  r2d_.SetGpuEnabled(gpu_);
  if (!gpu_) {
    if (recordLayersWithoutGpu_) DrawLayers();
    return;
  }
  passClock_.BeginFrame();
  EnsureTarget();
  // Cameras convert screen points with Device's size; keep it the size actually drawn.
  if (Device::ScreenWidth() != targetW_ || Device::ScreenHeight() != targetH_) Device::SetScreenSize(targetW_, targetH_);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
  glViewport(0, 0, targetW_, targetH_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  DrawCameras();
  DrawLayers();
  passClock_.Lap(RenderPass::Layers);
  resolved_ = !msFbo_;
}

void Renderer::DrawCameras() {
  std::vector<Camera*> cams;
  for (Camera* c : cameras_) {
    if (c->isActiveAndEnabled()) cams.push_back(c);
  }
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  const glm::vec4 clear = cams.empty() ? fallbackClearColor : cams.front()->backgroundColor;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  passClock_.Lap(RenderPass::Clear);
  for (std::size_t i = 0; i < cams.size(); ++i) {
    if (i > 0 && cams[i]->clearFlags == CameraClear::SolidColor) {
      const glm::vec4& c = cams[i]->backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (i > 0 && cams[i]->clearFlags == CameraClear::DepthOnly) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (i > 0) passClock_.Lap(RenderPass::Clear);
    ScenePass(*this, *cams[i], stats_).Draw();
  }
}

void Renderer::Resolve() const {
  if (resolved_) return;
  resolved_ = true;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

bool Renderer::ResolveIntoWindow() {
  if (resolved_ || !directResolve_ || Window::DrawableWidth() != targetW_ || Window::DrawableHeight() != targetH_) {
    return false;
  }
  // Some drivers refuse to resolve into a window whose format differs from the target's; the
  // first attempt on a new target finds out, and a refusal leaves the two copies.
  const bool first = !directResolveChecked_;
  if (first) {
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (first) {
    directResolveChecked_ = true;
    directResolve_ = glGetError() == GL_NO_ERROR;
    if (!directResolve_) Log::Info("the driver cannot resolve the frame into the window; copying it twice");
  }
  return directResolve_;
}

void Renderer::DrawLayers() {
  std::vector<IRenderLayer*> ordered = layers_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const IRenderLayer* a, const IRenderLayer* b) { return a->RenderOrder() < b->RenderOrder(); });
  const int w = gpu_ ? targetW_ : Device::ScreenWidth();
  const int h = gpu_ ? targetH_ : Device::ScreenHeight();
  if (gpu_) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  int calls = 0;
  for (IRenderLayer* layer : ordered) {
    r2d_.Begin(w, h);
    layer->Render(r2d_);
    r2d_.End();
    calls += r2d_.drawCalls();
  }
  stats_.uiDrawCalls = calls;
  if (gpu_) {
    stats_.drawCalls += calls;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void Renderer::Present() {
  // One full-screen copy instead of two where the driver allows: the samples resolve straight
  // into the window, and the plain target is filled only if someone reads the frame.
  if (!ResolveIntoWindow()) {
    Resolve();
    passClock_.Lap(RenderPass::Resolve);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int w = Window::DrawableWidth(), h = Window::DrawableHeight();
    glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  Window::Swap();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  passClock_.Lap(RenderPass::Present);
}

std::vector<std::uint8_t> Renderer::ReadPixels(int& width, int& height) const {
  width = height = 0;
  if (!gpu_ || !fbo_ || generation_ != Window::contextGeneration()) return {};
  Resolve();
  width = targetW_;
  height = targetH_;
  std::vector<std::uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's rows start at the bottom; images start at the top.
  std::vector<std::uint8_t> out(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row, out.data() + static_cast<size_t>(y) * row);
  }
  return out;
}

glm::u8vec4 Renderer::ReadPixel(int x, int y) const {
  if (!gpu_ || !fbo_ || x < 0 || y < 0 || x >= targetW_ || y >= targetH_) return glm::u8vec4(0);
  Resolve();
  glm::u8vec4 px(0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, targetH_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &px[0]);
  return px;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = ReadPixels(w, h);
  if (px.empty()) {
    Log::Error("screenshot {}: nothing was rendered (no window)", path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    Log::Error("screenshot {}: cannot write the file", path);
    return false;
  }
  Log::Info("screenshot written to {} ({}x{})", path, w, h);
  return true;
}

const std::shared_ptr<Texture>& Renderer::SoftDotTexture() {
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int N = 64;
    std::vector<std::uint8_t> px(N * N * 4);
    for (int y = 0; y < N; ++y) {
      for (int x = 0; x < N; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / N * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / N * 2.0f - 1.0f;
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        const float a = 1.0f - d * d * (3.0f - 2.0f * d);  // smooth edge
        std::uint8_t* p = &px[static_cast<size_t>((y * N + x) * 4)];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
      }
    }
    return std::make_shared<Texture>(N, N, std::move(px));
  }();
  return dot;
}

}  // namespace engine

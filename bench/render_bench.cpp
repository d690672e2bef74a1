// Two benchmarks of drawing through the engine's renderer.
//
// Submission: a game-sized scene (200 mesh renderers, a few meshes and materials, a light and a
// camera) as a ratio to a raw GL loop that draws the same meshes with the same program and uniforms
// into a target of the same size. Both finish the GPU work of each frame (glFinish), so the ratio
// is the renderer's overhead over the bare draws.
//
// Software GL: level 1 as the game builds and plays it, drawn at a phone's 540x960 by Mesa's
// software rasteriser on two threads, in frames per second, beside a simple scene of the same size
// (a full-screen clear and a few meshes) drawn by the same renderer in the same process, both at
// the anti-aliasing the game picks (the software tier's). The window is hidden, as in an offscreen
// run, so neither is presented: each frame is flushed to the GL as presenting would, and the GL is
// finished at the end of each timed stretch, so every frame counted was drawn. The renderer's time
// per pass of both is shown among the counters, with the level's GL time per pass (each pass
// finished), the processor time per frame of the whole process (the rasteriser's threads
// included; steadier than wall time on a shared machine) and, for comparison, the level's frame
// rate and processor time at each anti-aliasing level a player could pin (4x was the default).
//
// Without a display SDL's offscreen driver is used.
#include "bench/BenchReport.hpp"
#include "bench/ScratchDir.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/play/AutoPlayer.hpp"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Mesa reads these when its driver loads, before the first context: every benchmark here draws
// with the software rasteriser on two threads, as the software-GL target is set.
const bool SOFTWARE_GL = [] {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("LP_NUM_THREADS", "2", 1);
  return true;
}();

constexpr int RENDERERS = 200;
// A small target keeps the software rasteriser of CI machines from hiding the submission cost.
constexpr int WIDTH = 72;
constexpr int HEIGHT = 128;

struct SceneItem {
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
  glm::mat4 model;
};

// The typical scene: road pieces, fruit, props, in rows ahead of the camera.
std::vector<SceneItem> BuildScene() {
  const std::vector<std::shared_ptr<engine::Mesh>> meshes = {
      engine::MeshLibrary::MakeCube(), engine::MeshLibrary::MakeSphere(1.0f, 16, 12),
      engine::MeshLibrary::MakeSphere(1.0f, 12, 8), engine::MeshLibrary::MakeQuad()};
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (int i = 0; i < 8; ++i) {
    materials.push_back(std::make_shared<engine::Material>(i % 4 == 3 ? engine::ShaderKind::Unlit : engine::ShaderKind::Lit,
                                                           glm::vec4(0.2f + 0.1f * i, 0.5f, 1.0f - 0.1f * i, 1.0f)));
  }
  std::vector<SceneItem> items;
  for (int i = 0; i < RENDERERS; ++i) {
    auto* go = engine::GameObject::Create("Prop");
    go->transform()->SetPosition({static_cast<float>(i % 5) - 2.0f, 0.0f, static_cast<float>(i / 5) * 1.5f});
    go->transform()->SetEulerAngles({0.0f, static_cast<float>(i * 17 % 360), 0.0f});
    go->transform()->SetLocalScale(glm::vec3(0.6f));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(meshes[static_cast<std::size_t>(i) % meshes.size()]);
    r->SetMaterial(materials[static_cast<std::size_t>(i * 7) % materials.size()]);
    items.push_back({r->mesh(), r->sharedMaterial(), go->transform()->localToWorldMatrix()});
  }
  auto* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 4, -6});
  cam->transform()->SetEulerAngles({25, 0, 0});
  cam->AddComponent<engine::Camera>();
  engine::GameObject::Create("Light")->AddComponent<engine::Light>()->transform()->SetEulerAngles({50, -30, 0});
  return items;
}

// The same draws with nothing in between: one program, per-draw uniforms, one VAO bind per draw.
class RawLoop {
 public:
  RawLoop() {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(2, rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, WIDTH, HEIGHT);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, WIDTH, HEIGHT);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
  }
  ~RawLoop() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(2, rb_);
  }

  void Frame(const std::vector<SceneItem>& items, const glm::mat4& viewProj) {
    engine::Shader* s = engine::BuiltinShaders::Get(engine::BuiltinShader::Mesh);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, WIDTH, HEIGHT);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s->Use();
    glUniformMatrix4fv(s->Location("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(s->Location("uLightDir"), 0.3f, -0.8f, 0.5f);
    glUniform3f(s->Location("uLightColor"), 1, 1, 1);
    glUniform3f(s->Location("uAmbient"), 0.4f, 0.4f, 0.4f);
    glUniform4f(s->Location("uUvTransform"), 1, 1, 0, 0);
    glUniform3f(s->Location("uEmission"), 0, 0, 0);
    engine::Texture::White()->Bind(0);
    const int locModel = s->Location("uModel"), locNormal = s->Location("uNormalMatrix");
    const int locColor = s->Location("uColor"), locLit = s->Location("uLit");
    for (const SceneItem& it : items) {
      it.mesh->Bind();
      glUniform4fv(locColor, 1, glm::value_ptr(it.material->color));
      glUniform1f(locLit, it.material->lit() ? 1.0f : 0.0f);
      const glm::mat3 normal = glm::inverseTranspose(glm::mat3(it.model));
      glUniformMatrix4fv(locModel, 1, GL_FALSE, glm::value_ptr(it.model));
      glUniformMatrix3fv(locNormal, 1, GL_FALSE, glm::value_ptr(normal));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.mesh->SubMeshIndexCount(0)), GL_UNSIGNED_INT, nullptr);
    }
    glFinish();
  }

 private:
  GLuint fbo_ = 0;
  GLuint rb_[2] = {0, 0};
};

bool OpenWindow() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return engine::Window::isOpen() || engine::Window::Open(WIDTH, HEIGHT, "render bench", false);
}

void BM_GameSceneSubmission(benchmark::State& state) {
  if (!OpenWindow()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  engine::Engine engine;
  // The raw loop draws single-sampled; so does the renderer here, or the ratio would measure MSAA.
  engine::Quality::Get().SetAntiAliasing(0);
  engine::Renderer& renderer = engine::Renderer::Get();
  renderer.SetPresent(false);
  const std::vector<SceneItem> items = BuildScene();
  renderer.RenderFrame();  // uploads meshes and compiles programs outside the timing
  glFinish();
  int frames = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    renderer.RenderFrame();
    glFinish();
    ++frames;
  }
  const double engineSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const int drawCalls = renderer.stats().drawCalls;

  RawLoop raw;
  const glm::mat4 viewProj = engine::Camera::main()->viewProjectionMatrix();
  raw.Frame(items, viewProj);
  const auto t1 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) raw.Frame(items, viewProj);
  const double rawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();

  state.counters["ratio_to_raw_gl_loop"] = engineSeconds / rawSeconds;
  state.counters["draw_calls_per_frame"] = drawCalls;
  state.counters["raw_draw_calls_per_frame"] = static_cast<double>(items.size());
  state.counters["state_changes_per_frame"] = renderer.stats().stateChanges;
  state.counters["target_max"] = 1.5;
}
BENCHMARK(BM_GameSceneSubmission)->Unit(benchmark::kMicrosecond);

constexpr int PHONE_W = 540;
constexpr int PHONE_H = 960;
constexpr float DT = 1.0f / 60.0f;
constexpr int TIMED_FRAMES = 600;    // ten seconds of the level at 60 frames per second
constexpr int FINISHED_FRAMES = 60;  // frames drawn with each pass finished, for its GL time
constexpr double TARGET_FPS = 120.0;
constexpr int COMPARED_SAMPLES[3] = {0, 2, 4};

bool OpenPhoneWindow() {
  if (engine::Window::isOpen() &&
      (engine::Window::DrawableWidth() != PHONE_W || engine::Window::DrawableHeight() != PHONE_H)) {
    engine::Window::Close();
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return engine::Window::isOpen() || engine::Window::Open(PHONE_W, PHONE_H, "render bench", false);
}

// What a stretch of frames cost: wall time per frame and the renderer's passes.
struct FrameCost {
  int frames = 0;
  double seconds = 0.0;
  // Processor time of the whole process, the rasteriser's threads included: a shared machine
  // stretches wall time far more than the work done.
  double cpuSeconds = 0.0;
  engine::RenderPassTimes passes;  // summed over the frames

  double fps() const { return seconds > 0.0 ? frames / seconds : 0.0; }
  double cpuMillisPerFrame() const { return frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0; }
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Ticks the engine `frames` times (or until `done`), timing each whole frame.
template <class Done>
FrameCost TimeFrames(engine::Engine& engine, int frames, Done done) {
  FrameCost cost;
  engine::RenderPassClock& clock = engine::Renderer::Get().passClock();
  const double cpu0 = ProcessCpuSeconds();
  for (int f = 0; f < frames && !done(); ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Tick(DT);
    // Handed to the GL as a presented frame would be: a hidden window is not presented to, and
    // otherwise nothing makes a software rasteriser draw the frame before the clock stops.
    glFlush();
    cost.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++cost.frames;
    if (f > 0) cost.passes.Add(clock.lastFrame());  // the frame before this one's
  }
  // The last frames handed over are drawn only by now.
  const auto t0 = std::chrono::steady_clock::now();
  glFinish();
  cost.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  cost.cpuSeconds = ProcessCpuSeconds() - cpu0;
  if (cost.frames > 1) cost.passes.Scale(1.0 / (cost.frames - 1));
  return cost;
}

void PassCounters(benchmark::State& state, const std::string& prefix, const engine::RenderPassTimes& t) {
  for (int i = 0; i < engine::RENDER_PASS_COUNT; ++i) {
    const std::string name = engine::RenderPassName(static_cast<engine::RenderPass>(i));
    state.counters[prefix + name + "_ms"] = t.finished ? t.glMillis[i] : t.cpuMillis[i];
  }
}

// The game booted as the app boots it (its start scenes, the desktop SDK, a fresh profile in a
// folder of its own), with the bot playing level 1.
class GameSession {
 public:
  GameSession() {
    engine::DataDir::Set(dir_.path().string());
    engine_ = std::make_unique<engine::Engine>();
    root_ = std::make_unique<brevo::GameRoot>();
    engine_->Seed(1);
    brevo::AppState::Instance()->GamePrefix = "Brevo/";
    brevo::AppState::Instance()->ScenePrefix = "Brevo_";
    brevo::AndroidUtils::SetSdk(std::make_unique<brevo::DesktopSdk>(brevo::DesktopSdkSettings{}));
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    engine::KeyValueStore::Get().Open(dir_.file("store.db"));
    brevo::SetUpGame();
    brevo::AutoPlayer::Options options;
    options.firstLevel = options.lastLevel = 1;
    bot_ = brevo::AutoPlayer::Install(options);
    bot_->output = [](const std::string&) {};
    engine_->scenes().LoadScene(brevo::FIRST_SCENE);
  }
  ~GameSession() {
    root_.reset();
    engine::KeyValueStore::Get().Close();
    engine_.reset();
  }

  engine::Engine& engine() { return *engine_; }
  bool InGameScene() const { return engine_->scenes().activeScene().name() == brevo::GAME_SCENE; }
  bool botFinished() const { return bot_->finished(); }

 private:
  bench::ScratchDir dir_{"brevo-render-bench"};
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<brevo::GameRoot> root_;
  brevo::AutoPlayer* bot_ = nullptr;
};

// A full-screen clear and a few lit meshes, at the anti-aliasing the game drew with.
FrameCost SimpleSceneCost(int samples, int frames) {
  engine::Engine engine;
  engine::Quality::Get().SetPlayerAntiAliasing(samples);
  engine::Renderer::Get();
  auto* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 3, -8});
  cam->transform()->SetEulerAngles({15, 0, 0});
  cam->AddComponent<engine::Camera>();
  engine::GameObject::Create("Light")->AddComponent<engine::Light>()->transform()->SetEulerAngles({50, -30, 0});
  const auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, glm::vec4(0.9f, 0.5f, 0.3f, 1.0f));
  const std::shared_ptr<engine::Mesh> meshes[] = {engine::MeshLibrary::MakeCube(),
                                                  engine::MeshLibrary::MakeSphere(1.0f, 24, 16)};
  for (int i = 0; i < 4; ++i) {
    auto* go = engine::GameObject::Create("Prop");
    go->transform()->SetPosition({static_cast<float>(i) * 2.0f - 3.0f, 0.0f, 2.0f});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(meshes[i % 2]);
    r->SetMaterial(material);
  }
  TimeFrames(engine, 30, [] { return false; });  // uploads and program compiles
  return TimeFrames(engine, frames, [] { return false; });
}

struct LevelRun {
  bool ok = false;
  int samples = 0;
  FrameCost level;     // the timed frames
  FrameCost finished;  // the frames after them, each pass finished for its GL time
};

// Level 1 from a fresh boot; `playerSamples` pins the anti-aliasing as a player's choice would.
LevelRun PlayLevelOne(std::optional<int> playerSamples) {
  LevelRun run;
  GameSession session;
  engine::Engine& engine = session.engine();
  engine::Quality::Get().SetPlayerAntiAliasing(playerSamples);
  // The start scenes hand over to the game scene within a few seconds; the bot then starts.
  for (int f = 0; f < 1200 && !session.InGameScene(); ++f) engine.Tick(DT);
  if (!session.InGameScene()) return run;
  TimeFrames(engine, 30, [] { return false; });
  run.level = TimeFrames(engine, TIMED_FRAMES, [&] { return session.botFinished(); });
  run.samples = engine::Renderer::Get().samples();
  engine::Renderer::Get().passClock().SetFinishEachPass(true);
  run.finished = TimeFrames(engine, FINISHED_FRAMES, [] { return false; });
  engine::Renderer::Get().passClock().SetFinishEachPass(false);
  run.ok = true;
  return run;
}

void BM_LevelOneOnSoftwareGl(benchmark::State& state) {
  if (!OpenPhoneWindow()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  engine::Log::SetLevel(engine::LogLevel::Error);
  LevelRun run, compared[3];
  for (auto _ : state) {
    run = PlayLevelOne(std::nullopt);
    // What each anti-aliasing level costs, pinned as a player's choice would pin it, over the
    // same frames of the same level (the seed and the frame step are fixed).
    for (int i = 0; i < 3 && run.ok; ++i) compared[i] = PlayLevelOne(COMPARED_SAMPLES[i]);
  }
  if (!run.ok) {
    state.SkipWithError("the boot never reached the game scene");
    return;
  }
  const FrameCost& level = run.level;
  const FrameCost& finished = run.finished;
  const int samples = run.samples;
  const FrameCost simple = SimpleSceneCost(samples, TIMED_FRAMES);
  PassCounters(state, "level_cpu_", level.passes);
  PassCounters(state, "level_gl_", finished.passes);
  PassCounters(state, "simple_cpu_", simple.passes);
  state.counters["frames"] = level.frames;
  state.counters["msaa_samples"] = samples;
  state.counters["level_frame_per_simple_frame"] = simple.fps() / level.fps();
  for (int i = 0; i < 3; ++i) {
    const std::string samplesName = std::to_string(COMPARED_SAMPLES[i]);
    state.counters["level_fps_msaa" + samplesName] = compared[i].level.fps();
    state.counters["level_cpu_ms_per_frame_msaa" + samplesName] = compared[i].level.cpuMillisPerFrame();
  }
  state.counters["level_cpu_ms_per_frame"] = level.cpuMillisPerFrame();
  bench_report::Report(state, {"level 1 at 540x960, software GL on 2 threads: frames per second",
                               level.fps(), simple.fps(), "fps (simple scene)", bench_report::Goal::AtLeast,
                               TARGET_FPS});
}
BENCHMARK(BM_LevelOneOnSoftwareGl)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

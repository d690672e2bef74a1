// Render submission of a game-sized scene (200 mesh renderers, a few meshes and materials, a
// light and a camera) through the engine's renderer, as a ratio to a raw GL loop that draws the
// same meshes with the same program and uniforms into a target of the same size. Both finish the
// GPU work of each frame (glFinish), so the ratio is the renderer's overhead over the bare draws.
// Without a display SDL's offscreen driver is used.
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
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

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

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

}  // namespace

BENCHMARK_MAIN();

#include "engine/render/RenderComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/BlobShadow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextMesh3D.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Missing meshes are reported but do not stop the template from building.
std::shared_ptr<Mesh> MeshField(const Json& v, FieldContext& ctx, bool& ok) {
  std::string path;
  ok = ReadField(v, path, ctx);
  if (!ok) return nullptr;
  auto mesh = MeshLibrary::Get(path);
  if (!mesh) Log::Error("template {}: mesh {} is missing; the object is drawn without it", ctx.topPath(), path);
  return mesh;
}

void RegisterMeshComponents() {
  ComponentRegistry::Register<MeshFilter>("MeshFilter").Field("mesh", [](MeshFilter& f, const Json& v, FieldContext& ctx) {
    bool ok = false;
    if (auto m = MeshField(v, ctx, ok)) f.mesh = std::move(m);
    return ok;
  });
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
      .Field("mesh",
             [](MeshRenderer& r, const Json& v, FieldContext& ctx) {
               // A generated mesh not made yet waits for its first use: many are only drawn.
               if (v.is_string() && MeshLibrary::IsUnmade(v.get<std::string>())) return r.SetMesh(v.get<std::string>());
               bool ok = false;
               if (auto m = MeshField(v, ctx, ok)) r.SetMesh(std::move(m));
               return ok;
             })
      .Field("material",
             [](MeshRenderer& r, const Json& v, FieldContext& ctx) {
               std::string path;
               if (!ReadField(v, path, ctx)) return false;
               r.SetMaterialPath(path);
               return true;
             })
      .Field("materials",
             [](MeshRenderer& r, const Json& v, FieldContext& ctx) {
               std::vector<std::string> paths;
               if (!ReadField(v, paths, ctx)) return false;
               std::vector<std::shared_ptr<Material>> mats;
               for (const auto& p : paths) mats.push_back(Material::Load(p));
               r.SetMaterials(std::move(mats));
               return true;
             })
      .Field("castShadows", &MeshRenderer::castShadows)
      // A colour tints this renderer's own copy of its material, so it must come after "material"
      // whatever the order of the keys.
      .Apply(
          [](MeshRenderer& r, const Json& entry, FieldContext& ctx) {
            if (!entry.contains("color")) return true;
            ctx.SetField("MeshRenderer", "color");
            glm::vec4 c(1.0f);
            if (!ReadField(entry["color"], c, ctx)) return false;
            r.material()->color = c;
            return true;
          },
          {"color"});
}

void RegisterSceneComponents() {
  ComponentRegistry::Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", [](Camera& c, const Json& v, FieldContext& ctx) {
        std::string s;
        if (!ReadField(v, s, ctx)) return false;
        if (s == "SolidColor") c.clearFlags = CameraClear::SolidColor;
        else if (s == "DepthOnly") c.clearFlags = CameraClear::DepthOnly;
        else if (s == "Nothing") c.clearFlags = CameraClear::Nothing;
        else {
          ctx.Error("expected SolidColor, DepthOnly or Nothing, got " + v.dump());
          return false;
        }
        return true;
      });
  ComponentRegistry::Register<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambient", &Light::ambient);
  ComponentRegistry::Register<BlobShadow>("BlobShadow")
      .Field("size", &BlobShadow::size)
      .Field("opacity", &BlobShadow::opacity)
      .Field("groundHeight", &BlobShadow::groundHeight)
      .Field("fadeHeight", &BlobShadow::fadeHeight)
      .Field("essential", &BlobShadow::essential);
  ComponentRegistry::Register<Animator>("Animator").Field("speed", &Animator::speed);
}

void RegisterEffectComponents() {
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem")
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("lifetimeRandomness", &ParticleSystem::lifetimeRandomness)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("speedRandomness", &ParticleSystem::speedRandomness)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSizeScale", &ParticleSystem::endSizeScale)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("fadeOut", &ParticleSystem::fadeOut)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("additive", &ParticleSystem::additive)
      .Field("texture", &ParticleSystem::texturePath);
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer")
      .Field("time", &TrailRenderer::time)
      .Field("width", &TrailRenderer::width)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("emitting", &TrailRenderer::emitting);
  ComponentRegistry::Register<TextMesh3D>("TextMesh3D")
      .Field("text", &TextMesh3D::text)
      .Field("fontSize", &TextMesh3D::fontSize)
      .Field("characterSize", &TextMesh3D::characterSize)
      .Field("color", &TextMesh3D::color)
      .Field("outline", &TextMesh3D::outline)
      .Field("outlineColor", &TextMesh3D::outlineColor)
      .Field("billboard", &TextMesh3D::billboard);
}

}  // namespace

void RegisterRenderComponents() {
  RegisterMeshComponents();
  RegisterSceneComponents();
  RegisterEffectComponents();
}

}  // namespace engine

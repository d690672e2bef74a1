#pragma once
// The 3D part of a frame for one camera: opaque surfaces, then blended ones (blob shadows,
// transparent surfaces far to near, trails, particles, 3D text). GL mode only.
#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Camera;
class Renderer;
struct RenderStats;
struct SpriteVertex;

class ScenePass {
 public:
  ScenePass(Renderer& renderer, const Camera& camera, RenderStats& stats);
  void Draw();

 private:
  struct Item;
  struct Range;
  void SetLight();
  void CollectMeshes(std::vector<Item>& opaque, std::vector<Item>& transparent);
  void DrawMeshItems(const std::vector<Item>& items);
  void DrawSprites(bool shadows);
  void AddShadows(std::vector<SpriteVertex>& out) const;
  void AddTrails(std::vector<SpriteVertex>& out) const;
  void AddParticles(std::vector<SpriteVertex>& out, std::vector<Range>& ranges);
  void AddText(std::vector<SpriteVertex>& out, std::vector<Range>& ranges) const;

  Renderer& renderer_;
  const Camera& camera_;
  RenderStats& stats_;
  glm::mat4 viewProj_;
  glm::vec3 eye_;
  glm::vec3 right_, up_;
};

}  // namespace engine

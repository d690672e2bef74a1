#pragma once
// Screen-space drawing for the user interface: textured, tinted quads in pixels with the origin at
// the top-left corner and y going down (the same frame as touches). Quads are drawn in submission
// order — later quads cover earlier ones — and consecutive quads with the same texture and clip are
// batched into one draw call.
//
// Who calls it: render layers (IRenderLayer) registered with Renderer::AddLayer. The renderer calls
// each layer's Render after the 3D scene (opaque, then transparent), in layer order, between
// Begin and End. Outside that window nothing may be submitted.
//
// Headless (null renderer): every call is accepted and recorded (quads(), drawCalls()), no GL call
// is made, so UI code and its tests run the same without a window.
//
// Fills (Image fill amount): DrawFilled cuts the quad horizontally, vertically or radially and
// draws only the filled part, with the UVs cut the same way, so a sprite fills without stretching.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

// x, y of the top-left corner, width and height, in pixels.
struct Rect2D {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Rect2D Intersect(const Rect2D& o) const;
};

// Texture coordinates of a quad: u0,v0 at the top-left corner, u1,v1 at the bottom-right; v = 0 is
// the image's top row (textures keep their top row first).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal Left/Right, Vertical Bottom/Top, Radial360 Bottom/Right/Top/Left.
enum class FillOrigin { Left, Right, Bottom, Top };

// One submitted vertex: pixel position, texture coordinate, colour (RGBA 0..1).
struct Vertex2D {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// Triangles sharing a texture and a clip rectangle, drawn with one call.
struct Batch2D {
  const Texture* texture = nullptr;  // nullptr: plain colour
  bool clipped = false;
  Rect2D clip;
  std::size_t firstVertex = 0;
  std::size_t vertexCount = 0;  // a multiple of 3 (two triangles per quad)
};

class Renderer2D {
 public:
  Renderer2D();
  ~Renderer2D();
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  // Starts a pass over a screen of the given pixel size; drops last pass's records.
  void Begin(int screenWidth, int screenHeight);
  // Sends everything submitted since Begin to the GPU (GL mode) and keeps the records.
  void End();
  bool inPass() const { return inPass_; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

  // An axis-aligned quad. texture nullptr draws the colour alone.
  void DrawQuad(const Rect2D& rect, const Texture* texture, const UvRect& uv = {},
                const glm::vec4& color = glm::vec4(1.0f));
  // Any four corners (rotated or scaled quads): top-left, top-right, bottom-right, bottom-left,
  // with the UV of each corner.
  void DrawQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Texture* texture,
                const glm::vec4& color = glm::vec4(1.0f));
  // Nine-slice: border is left, top, right, bottom in texture pixels of the uv region; the corners
  // keep their size (times borderScale), the edges and the centre stretch. When the rect is smaller
  // than the borders, the borders shrink to fit.
  void DrawNineSlice(const Rect2D& rect, const Texture* texture, const UvRect& uv, const glm::vec4& border,
                     const glm::vec4& color = glm::vec4(1.0f), float borderScale = 1.0f);
  // The filled part of a quad, amount 0..1. Radial fills turn clockwise when clockwise is true.
  void DrawFilled(const Rect2D& rect, const Texture* texture, const UvRect& uv, const glm::vec4& color,
                  FillMethod method, FillOrigin origin, float amount, bool clockwise = true);
  // Raw triangles (each three vertices one triangle), for shapes the helpers above do not cover.
  void DrawTriangles(const Vertex2D* vertices, std::size_t count, const Texture* texture);

  // Clip rectangles nest: each push intersects with the current one. Quads are cut by the GPU's
  // scissor test, so partly hidden quads are drawn partly.
  void PushClip(const Rect2D& rect);
  void PopClip();
  bool clipping() const { return !clips_.empty(); }
  Rect2D currentClip() const { return clips_.empty() ? Rect2D{0, 0, float(screenW_), float(screenH_)} : clips_.back(); }

  // Records of the current (or last ended) pass.
  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<Batch2D>& batches() const { return batches_; }
  std::size_t quadCount() const { return quadCount_; }
  // Draw calls the last End issued (the batches, whether or not GL is present).
  int drawCalls() const { return static_cast<int>(batches_.size()); }

  // The renderer sets this; headless passes never touch GL.
  void SetGpuEnabled(bool on) { gpu_ = on; }

 private:
  void Push(const Vertex2D* v, std::size_t count, const Texture* texture);
  void Flush();

  bool gpu_ = false;
  bool inPass_ = false;
  int screenW_ = 0;
  int screenH_ = 0;
  std::size_t quadCount_ = 0;
  std::vector<Vertex2D> vertices_;
  std::vector<Batch2D> batches_;
  std::vector<Rect2D> clips_;
  struct Gpu;
  std::unique_ptr<Gpu> gpuState_;
};

// Something drawn over the 3D scene (the UI canvases). Lower order draws first; equal orders keep
// the order in which they were added. The renderer keeps a plain pointer: a layer removes itself
// (Renderer::TryGet()->RemoveLayer(this)) before it is destroyed.
class IRenderLayer {
 public:
  virtual ~IRenderLayer() = default;
  virtual int RenderOrder() const { return 0; }
  virtual void Render(Renderer2D& r2d) = 0;
};

}  // namespace engine

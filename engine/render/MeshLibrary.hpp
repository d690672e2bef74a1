#pragma once
// Meshes by name. Generators register procedural meshes ("Brevo/3DModels/gear_1"), made at once or,
// through RegisterMaker, the first time the name is asked for, so that a run pays only for the
// meshes its scenes use; a name that is not registered is looked up as a mesh file under assets/
// and cached. Built-in primitives are
// always there: "Cube" (1 unit, centred), "Quad" (1x1 in the XY plane facing -Z, towards a camera
// that looks along +Z), "Plane" (10x10 in XZ facing up), "Sphere" (diameter 1).
//
// Mesh file (<path>.mesh.json):
//   { "positions": [x,y,z, ...], "normals": [...], "uvs": [u,v, ...], "colors": [r,g,b,a, ...],
//     "subMeshes": [[i0,i1,i2, ...], ...] }
// Flat number arrays; normals, uvs and colors are optional (normals are then computed).
// "indices": [...] may stand for a single sub-mesh. Errors are logged with the path.
#include "engine/render/Mesh.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MeshLibrary {
 public:
  using Maker = std::function<std::shared_ptr<Mesh>()>;

  static void Register(const std::string& name, std::shared_ptr<Mesh> mesh);
  // Runs `maker` the first time the name is asked for (Get) and keeps what it made as if it had
  // been registered; until then the name is known (Has, Names) but costs nothing. A maker that
  // makes nothing is logged and asked again next time. Replaces a mesh of the same name.
  static void RegisterMaker(const std::string& name, Maker maker);
  static bool Unregister(const std::string& name);
  // Registered or loaded mesh; nullptr (logged) when there is none.
  static std::shared_ptr<Mesh> Get(const std::string& name);
  // Without logging: whether Get would find something.
  static bool Has(const std::string& name);
  // Whether a registered name's mesh exists already (its maker, if it had one, has run).
  static bool IsMade(const std::string& name);
  // Queues the names whose maker has not run yet, to be made one at a time by MakeNextAhead(): a
  // scene that will need them spreads their cost over the frames before it instead of paying it
  // in its first one.
  static void MakeAhead(const std::vector<std::string>& names);
  // Makes the first queued mesh that is still to be made; false when none was left.
  static bool MakeNextAhead();
  // Whether the name has a maker that has not run yet: its mesh costs nothing until asked for.
  static bool IsUnmade(const std::string& name);
  // Forgets loaded files (registered and built-in meshes stay).
  static void ClearLoaded();
  static std::vector<std::string> Names();

  // Reads a mesh file's text; nullptr with the reason logged under `where`.
  static std::shared_ptr<Mesh> Parse(const std::string& text, const std::string& where);

  static std::shared_ptr<Mesh> MakeCube(float size = 1.0f);
  static std::shared_ptr<Mesh> MakeQuad(float width = 1.0f, float height = 1.0f);
  static std::shared_ptr<Mesh> MakePlane(float size = 10.0f);
  static std::shared_ptr<Mesh> MakeSphere(float diameter = 1.0f, int segments = 16, int rings = 12);
};

}  // namespace engine

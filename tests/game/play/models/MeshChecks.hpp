#pragma once
// Geometry checks shared by the model tests: closed surfaces, consistent outward winding, no
// slivers, normals agreeing with their faces.
#include "engine/render/Mesh.hpp"

#include <string>

namespace brevo::test {

struct MeshReport {
  std::size_t triangles = 0;
  int openEdges = 0;        // edges not used by exactly two triangles, counted by place
  int misorientedEdges = 0; // edges whose two triangles run them the same way
  int degenerate = 0;
  int badNormals = 0;       // not unit length, or facing away from their triangle
  double volume = 0.0;      // signed; positive when the faces point outward
  std::string firstProblem;
};

MeshReport CheckMesh(const engine::Mesh& m);
double SignedVolume(const engine::Mesh& m);

}  // namespace brevo::test

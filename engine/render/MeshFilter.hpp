#pragma once
// Holds the mesh of an object for its MeshRenderer (and for the slicer, which reads the CPU copy).
#include "engine/core/Component.hpp"

#include <memory>
#include <string>

namespace engine {

class Mesh;

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  // Looks the mesh up in MeshLibrary; false (logged by the library) when there is none.
  bool SetMesh(const std::string& name);
};

}  // namespace engine

#include "engine/render/MeshFilter.hpp"

#include "engine/render/MeshLibrary.hpp"

namespace engine {

bool MeshFilter::SetMesh(const std::string& name) {
  auto m = MeshLibrary::Get(name);
  if (!m) return false;
  mesh = std::move(m);
  return true;
}

}  // namespace engine

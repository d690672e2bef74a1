#pragma once
// Registers the render components with the component registry, so object templates can name
// "MeshFilter", "MeshRenderer", "Camera", "Light", "BlobShadow", "ParticleSystem", "TrailRenderer",
// "TextMesh3D" and "Animator". Call once at start-up (and in tests) before loading templates.
//
// A template naming a mesh or material that does not exist still builds: the error is logged with
// the template and the object draws without the mesh, or in the magenta fallback material.
namespace engine {

void RegisterRenderComponents();

}  // namespace engine

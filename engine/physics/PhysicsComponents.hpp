#pragma once
namespace engine {

// Registers "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider" and "MeshCollider" for
// object templates, and lets templates name layers ("layer": "Ball"). Safe to call again.
void RegisterPhysicsComponents();

}  // namespace engine

#include "engine/physics/Physics.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

glm::vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const glm::vec3& g) { PhysicsWorld::Get().SetGravity(g); }
int Physics::LayerNameToIndex(std::string_view name) { return PhysicsWorld::Get().layers().NameToIndex(name); }
std::string Physics::LayerToName(int layer) { return PhysicsWorld::Get().layers().IndexToName(layer); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().layers().Ignore(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().layers().Ignores(a, b); }

}  // namespace engine

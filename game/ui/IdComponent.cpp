/*
 * Makes the component type known to the registry, with tag as its one bound field.
 */
#include "game/ui/IdComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"

namespace brevo {

void IdComponent::Register() { engine::ComponentRegistry::Register<IdComponent>("IdComponent").Field("tag", &IdComponent::tag); }

}  // namespace brevo

#include "platform/core/component_registry.hpp"
#include "platform/core/platform_components.hpp"

namespace tolvaro {

void registerPhysicsComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace tolvaro

#include "gameplay/gameplay_components.hpp"

#include "gameplay/background_layer.hpp"
#include "gameplay/chase_camera.hpp"
#include "platform/core/component_registry.hpp"

namespace tolvaro {

void registerGameplayComponents(ComponentRegistry& registry) {
    registry.add<background_layer>("background_layer");
    registry.add<ChaseCamera>("ChaseCamera");
}

}  // namespace tolvaro

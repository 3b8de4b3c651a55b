/*
 * Fills one registry with the component types by calling the registration function of each area in
 * turn and adding Analytics and VersionLabel directly, each under the name given as text beside
 * its type.
 */
#include "app/game_components.hpp"

#include "app/version_label.hpp"
#include "gameplay/gameplay_components.hpp"
#include "menus/menus_components.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/engine/platform_components.hpp"
#include "state/analytics.hpp"
#include "terrain/terrain_components.hpp"

namespace tolvaro {

void registerGameComponents(ComponentRegistry& registry) {
    registerPlatformComponents(registry);
    registry.add<Analytics>("Analytics");
    Karnwell::registerTerrainComponents(registry);
    registerGameplayComponents(registry);
    registerMenusComponents(registry);
    registry.add<VersionLabel>("VersionLabel");
}

}  // namespace tolvaro

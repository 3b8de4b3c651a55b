/*
 * Makes the displayer creatable under the name "TerrainDisplayer", the sole type added to the
 * registry here.
 */
#include "terrain/terrain_components.hpp"

#include "platform/core/component_registry.hpp"
#include "terrain/terrain_displayer.hpp"

namespace Karnwell {

void registerTerrainComponents(tolvaro::ComponentRegistry& registry) {
    registry.add<TerrainDisplayer>("TerrainDisplayer");
}

}  // namespace Karnwell

#include "terrain/terrain_components.hpp"

#include "platform/core/component_registry.hpp"

namespace Karnwell {

void registerTerrainComponents(tolvaro::ComponentRegistry& registry) { (void)registry; }

}  // namespace Karnwell

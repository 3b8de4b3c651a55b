#pragma once

namespace tolvaro {
class ComponentRegistry;
}

namespace Karnwell {

/// The terrain generator's component types.
void registerTerrainComponents(tolvaro::ComponentRegistry& registry);

}  // namespace Karnwell

#pragma once

namespace tolvaro {

class ComponentRegistry;

/// The play scene's component types.
void registerGameplayComponents(ComponentRegistry& registry);

}  // namespace tolvaro

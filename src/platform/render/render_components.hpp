#pragma once

namespace tolvaro {

class ComponentRegistry;

/// Registers this area's component types (cameras aside: renderers, animation, particles and
/// layout).
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace tolvaro

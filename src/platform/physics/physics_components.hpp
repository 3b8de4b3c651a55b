#pragma once

namespace tolvaro {

class ComponentRegistry;

/// Registers this area's component types (bodies, colliders and joints).
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace tolvaro

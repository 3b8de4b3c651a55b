#pragma once

namespace tolvaro {

class ComponentRegistry;

/// Registers every engine component type (cameras, renderers, physics, audio, input markers).
void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace tolvaro

#pragma once

namespace tolvaro {

class ComponentRegistry;

/// Registers every engine component type (cameras, renderers, physics, audio, input markers).
void registerPlatformComponents(ComponentRegistry& registry);

// Each engine area keeps its own list.
void registerPhysicsComponents(ComponentRegistry& registry);
void registerRenderComponents(ComponentRegistry& registry);
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace tolvaro

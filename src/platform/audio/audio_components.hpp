#pragma once

namespace tolvaro {

class ComponentRegistry;

/// Registers this area's component types (sound sources).
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace tolvaro

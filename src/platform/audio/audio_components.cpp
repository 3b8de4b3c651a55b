#include "platform/audio/audio_source.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/platform_components.hpp"

namespace tolvaro {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
}

}  // namespace tolvaro

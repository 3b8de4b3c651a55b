/*
 * Enters the sound source type in the component registry under the name "AudioSource".
 */
#include "platform/audio/audio_components.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/component_registry.hpp"

namespace tolvaro {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
}

}  // namespace tolvaro

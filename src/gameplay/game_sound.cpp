/*
 * Plays one-shot sounds through the context's audio system. The overload by name looks the clip up
 * only when there is audio, then leaves the check for an empty clip to the other.
 */
#include "gameplay/game_sound.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/core/context.hpp"
#include "platform/resources/resource_store.hpp"

namespace tolvaro {

void playOneShot(Context& ctx, const AudioClipRef& clip, Vec3 position, float volume) {
    if (ctx.audioPtr && clip) ctx.audioPtr->playClipAtPoint(clip, position, volume);
}

void playOneShot(Context& ctx, const std::string& clipName, Vec3 position, float volume) {
    if (!ctx.audioPtr) return;
    playOneShot(ctx, ctx.resources().clip(clipName), position, volume);
}

}  // namespace tolvaro

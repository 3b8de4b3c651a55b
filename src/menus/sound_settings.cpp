/*
 * Reads and writes the mute flag and volume in the preferences and passes them to the audio
 * system. Both changing calls store, save and then run apply(), so what is heard follows what is
 * stored. Without preferences the changes do nothing.
 */
#include "menus/sound_settings.hpp"

#include <algorithm>

#include "platform/audio/audio_system.hpp"
#include "platform/core/context.hpp"
#include "platform/io/preference_store.hpp"
#include "state/saved_keys.hpp"

namespace tolvaro {

bool SoundSettings::muted(const Context& ctx) {
    return ctx.prefsPtr && ctx.prefsPtr->getInt(SavedKeys::SoundMuted, 0) == 1;
}

int SoundSettings::volume(const Context& ctx) {
    if (!ctx.prefsPtr) return kSteps;
    // Clamped on reading too, so a stored value out of range cannot reach the audio.
    return std::clamp(ctx.prefsPtr->getInt(SavedKeys::SoundVolume, kSteps), 0, kSteps);
}

void SoundSettings::apply(Context& ctx) {
    if (!ctx.audioPtr) return;
    ctx.audioPtr->setMuted(muted(ctx));
    // The cast keeps the division from being whole-numbered: step 7 gives 0.7, not 0.
    ctx.audioPtr->setMasterVolume(static_cast<float>(volume(ctx)) / kSteps);
}

void SoundSettings::toggleMuted(Context& ctx) {
    if (!ctx.prefsPtr) return;
    ctx.prefsPtr->setInt(SavedKeys::SoundMuted, muted(ctx) ? 0 : 1);
    ctx.prefsPtr->save();
    apply(ctx);
}

void SoundSettings::changeVolume(Context& ctx, int steps) {
    if (!ctx.prefsPtr) return;
    ctx.prefsPtr->setInt(SavedKeys::SoundVolume, std::clamp(volume(ctx) + steps, 0, kSteps));
    ctx.prefsPtr->setInt(SavedKeys::SoundMuted, 0);
    ctx.prefsPtr->save();
    apply(ctx);
}

}  // namespace tolvaro

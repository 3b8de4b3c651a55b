#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "platform/resources/audio_clip.hpp"

namespace tolvaro {

class Context;

/// Plays a clip once at a point; silent when the run has no audio or the clip is missing.
void playOneShot(Context& ctx, const AudioClipRef& clip, Vec3 position, float volume);
/// The same for a clip loaded by resource name.
void playOneShot(Context& ctx, const std::string& clipName, Vec3 position, float volume);

}  // namespace tolvaro

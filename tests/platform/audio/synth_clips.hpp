#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/resources/audio_clip.hpp"

namespace tolvaro::test {

inline constexpr double kTwoPi = 6.283185307179586;

/// A sine of `amplitude` (0..1 of full scale) lasting `samples` samples.
inline AudioClipRef sineClip(double hertz, int samples, double amplitude = 0.5,
                             int sampleRate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sine";
    clip->sampleRate = sampleRate;
    clip->samples.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        clip->samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(32767.0 * amplitude * std::sin(kTwoPi * hertz * i / sampleRate)));
    return clip;
}

/// A square wave that starts high: every sample is plus or minus `amplitude` of full scale.
inline AudioClipRef squareClip(int period, int samples, double amplitude = 0.5) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "square";
    clip->samples.resize(static_cast<std::size_t>(samples));
    const auto level = static_cast<std::int16_t>(std::lround(32767.0 * amplitude));
    for (int i = 0; i < samples; ++i)
        clip->samples[static_cast<std::size_t>(i)] =
            (i % period) < period / 2 ? level : static_cast<std::int16_t>(-level);
    return clip;
}

}  // namespace tolvaro::test

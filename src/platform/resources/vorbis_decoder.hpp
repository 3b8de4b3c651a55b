#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvaro {

/// Ogg Vorbis sound files (the browser build's sounds: a sixth of the bytes of WAV) decoded to
/// 16-bit samples, with the decoder Debian's stb package carries.
class VorbisDecoder final {
  public:
    struct Sound {
        int sampleRate = 0;
        int channels = 0;
        /// Interleaved, `channels` samples a frame.
        std::vector<std::int16_t> samples;
    };

    /// Nullopt when the bytes are not a whole Ogg Vorbis stream.
    static std::optional<Sound> decode(const std::string& bytes);
    /// Whether the bytes start as an Ogg Vorbis stream does (its headers read, nothing
    /// decoded): a quick look at load, before the decoding waits for the sound's first use.
    static bool looksPlayable(const std::string& bytes);
};

}  // namespace tolvaro

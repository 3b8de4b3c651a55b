/*
 * Decodes a complete Ogg Vorbis file held in memory to interleaved 16-bit samples, or only opens
 * it to check its headers. Both functions are stateless wrappers around stb_vorbis, whose
 * implementation is compiled into this source file by the include below. Either can be called
 * without the other, and bad input gives an empty result, not an error code.
 */
#include "platform/resources/vorbis_decoder.hpp"

#include <climits>
#include <cstdlib>

// Other people's code, compiled here as its authors wrote it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tolvaro {

std::optional<VorbisDecoder::Sound> VorbisDecoder::decode(const std::string& bytes) {
    // The library takes the length as an int, so a larger size would be changed by the cast
    // further down.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    std::optional<Sound> out;
    // A failed decode returns a negative count; a stream of zero frames is treated the same way
    // and gives no sound.
    if (frames > 0 && channels > 0 && rate > 0 && decoded) {
        out.emplace();
        out->sampleRate = rate;
        out->channels = channels;
        // A frame holds one sample per channel, so 1000 stereo frames copy 2000 samples. Widening
        // frames first keeps the product out of int range limits.
        out->samples.assign(decoded, decoded + static_cast<std::size_t>(frames) * channels);
    }
    // The library allocates the buffer with malloc and leaves it to the caller; freeing null does
    // nothing, so failures pass here too.
    std::free(decoded);
    return out;
}

bool VorbisDecoder::looksPlayable(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) return false;
    // The info is returned by value, so it can still be read after the stream is closed.
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    stb_vorbis_close(v);
    return info.channels > 0 && info.channels <= 8 && info.sample_rate > 0;
}

}  // namespace tolvaro

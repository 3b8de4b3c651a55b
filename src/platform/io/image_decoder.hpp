#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/image.hpp"

namespace tolvaro {

/// Largest picture the decoder accepts, judged from the declared size before decoding.
struct DecodeLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    std::int64_t maxPixels = 16 * 1024 * 1024;
};

/// Turns downloaded PNG or JPEG bytes into an RGBA Image. Safe on any input: oversized,
/// zero-sized, truncated, malformed or unknown data gives nullopt.
class ImageDecoder {
  public:
    ImageDecoder() = delete;

    static std::optional<Image> decode(const std::string& bytes,
                                       const DecodeLimits& limits = DecodeLimits{});

    /// Reads width and height from the PNG IHDR chunk or the JPEG frame header without decoding;
    /// false for other formats or a header cut short. The size may be zero.
    static bool readDeclaredSize(const std::string& bytes, int& width, int& height);
};

}  // namespace tolvaro

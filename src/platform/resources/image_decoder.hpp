#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/resources/image.hpp"

namespace tolvaro {

/// Largest picture the decoder accepts, judged from the declared size before decoding.
struct DecodeLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    std::int64_t maxPixels = 16 * 1024 * 1024;
};

/// How much work a decode may take. Pictures small on screen can still hold megabytes that a
/// decoder works through: a data stream running on far past its pixels, large text chunks, a
/// JPEG repeating its scans. Such data is refused before decoding; what still runs too long
/// is cut off at the time budget, or when `cancel` becomes true.
struct DecodeBudget {
    /// PNG chunks other than the pixel data (text, profiles, ...), in bytes all together.
    std::size_t maxSideBytes = 256 * 1024;
    /// JPEG scans: a progressive picture has about ten.
    int maxScans = 32;
    std::chrono::milliseconds time{500};
    const std::atomic<bool>* cancel = nullptr;
};

/// Turns downloaded PNG or JPEG bytes into an RGBA Image. Safe on any input: oversized,
/// zero-sized, truncated, malformed, unknown or over-budget data gives nullopt.
class ImageDecoder {
  public:
    ImageDecoder() = delete;

    static std::optional<Image> decode(const std::string& bytes,
                                       const DecodeLimits& limits = DecodeLimits{},
                                       const DecodeBudget& budget = DecodeBudget{});

    /// Reads width and height from the PNG IHDR chunk or the JPEG frame header without decoding;
    /// false for other formats or a header cut short. The size may be zero.
    static bool readDeclaredSize(const std::string& bytes, int& width, int& height);
};

}  // namespace tolvaro

// Downloaded pictures: any bytes decode within the limits or are refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/resources/image_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto image = tolvaro::ImageDecoder::decode(bytes)) {
        if (image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
            __builtin_trap();
    }
    return 0;
}

#pragma once

#include <cstdint>
#include <vector>

namespace tolvaro {

/// Decoded picture in memory: RGBA, 8 bits a channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace tolvaro

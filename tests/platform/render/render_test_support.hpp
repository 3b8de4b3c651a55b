#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/resources/image.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro::test {

using Rgba = std::array<std::uint8_t, 4>;

/// A texture of the given size whose texel (x, y from the top) is `colour(x, y)`.
inline TextureRef makeTexture(int width, int height,
                              const std::function<Rgba(int x, int y)>& colour) {
    auto t = std::make_shared<Texture>();
    t->path = "test/generated";
    t->image.width = width;
    t->image.height = height;
    t->image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            std::copy(c.begin(), c.end(),
                      t->image.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
        }
    return t;
}

inline Rgba pixelAt(const Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

inline std::string describe(Rgba c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
           "," + std::to_string(c[3]) + ")";
}

/// A camera at the origin showing 12 units top to bottom: exactly 24 target pixels a unit, the
/// world origin at target pixel (256, 144) of the 512 x 288 target.
inline const char* kExactCameraScene = R"({"name": "cam", "position": [0, 0, -10],
    "components": [{"type": "Camera", "orthographicSize": 6, "backgroundColor": "#000000"}]})";

}  // namespace tolvaro::test

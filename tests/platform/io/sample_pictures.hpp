#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resources/image.hpp"

namespace tolvaro {

/// A picture in which every pixel differs, alpha included, so a swapped channel or row shows.
inline Image distinctPixels(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.push_back(static_cast<std::uint8_t>(10 + 40 * x));
            image.rgba.push_back(static_cast<std::uint8_t>(20 + 60 * y));
            image.rgba.push_back(static_cast<std::uint8_t>(200 - 7 * (x + y)));
            image.rgba.push_back(static_cast<std::uint8_t>(255 - 30 * (x + y * width)));
        }
    }
    return image;
}

/// A single-colour opaque picture, for lossy formats.
inline Image solidPixels(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    return image;
}

/// Encodes with SDL_image into memory: "png", or "jpg" at quality 95. Empty on failure.
inline std::string encodePicture(const Image& image, const std::string& format) {
    std::vector<std::uint8_t> pixels = image.rgba;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return {};
    std::vector<char> buffer(static_cast<std::size_t>(image.width * image.height) * 8 + 4096);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int failed =
        format == "png" ? IMG_SavePNG_RW(surface, out, 0) : IMG_SaveJPG_RW(surface, out, 0, 95);
    const Sint64 size = SDL_RWtell(out);
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    if (failed != 0 || size <= 0) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

}  // namespace tolvaro

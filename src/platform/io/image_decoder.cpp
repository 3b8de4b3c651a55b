#include "platform/io/image_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstddef>
#include <cstring>

namespace tolvaro {

namespace {

enum class Format { Unknown, Png, Jpeg };

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint32_t bigEndian16(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 8) | std::uint32_t{p[1]};
}

Format formatOf(const unsigned char* data, std::size_t size) {
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return Format::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

bool readPngSize(const unsigned char* data, std::size_t size, std::uint32_t& w, std::uint32_t& h) {
    // Signature, then the IHDR chunk must come first: length 13, type, width, height.
    if (size < 24) return false;
    if (bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    w = bigEndian32(data + 16);
    h = bigEndian32(data + 20);
    return true;
}

// SDL_image ignores short reads, so libpng goes on reading a chunk's declared length past the
// end of the bytes: a few hundred bytes claiming a 2 GB chunk kept a decode busy for seconds.
// A PNG that was downloaded whole holds every chunk it declares, up to IEND.
bool pngChunksFit(const unsigned char* data, std::size_t size) {
    std::size_t pos = sizeof kPngSignature;
    while (size - pos >= 12) {  // length, type, crc
        const std::uint32_t length = bigEndian32(data + pos);
        if (length > size - pos - 12) return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + std::size_t{length};
    }
    return false;
}

bool isStartOfFrame(unsigned char marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool readJpegSize(const unsigned char* data, std::size_t size, std::uint32_t& w, std::uint32_t& h,
                  std::size_t& framePos) {
    std::size_t pos = 2;  // past SOI
    while (pos < size) {
        if (data[pos] != 0xFF) return false;
        while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) return false;
        const unsigned char marker = data[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;    // no length
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;  // no frame first
        if (size - pos < 2) return false;
        const std::size_t length = bigEndian16(data + pos);
        if (length < 2 || length > size - pos) return false;
        if (isStartOfFrame(marker)) {
            // length, precision, height, width
            if (length < 7) return false;
            h = bigEndian16(data + pos + 3);
            w = bigEndian16(data + pos + 5);
            framePos = pos;
            return true;
        }
        pos += length;
    }
    return false;
}

// framePos: where a JPEG's frame header starts, for endsAfterFrame().
bool readSize(const unsigned char* data, std::size_t size, Format format, int& width, int& height,
              std::size_t& framePos) {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    bool found = false;
    framePos = 0;
    if (format == Format::Png) found = readPngSize(data, size, w, h);
    if (format == Format::Jpeg) found = readJpegSize(data, size, w, h, framePos);
    if (!found || w > INT_MAX || h > INT_MAX) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// libjpeg pads a cut-off file with grey and calls it a success. Scan data never holds FF D9,
// so a JPEG that was downloaded whole has that end marker somewhere after its frame header.
bool endsAfterFrame(const unsigned char* data, std::size_t size, std::size_t framePos) {
    for (std::size_t i = size; i >= framePos + 2; --i) {
        if (data[i - 2] == 0xFF && data[i - 1] == 0xD9) return true;
    }
    return false;
}

bool withinLimits(int width, int height, const DecodeLimits& limits) {
    return width > 0 && height > 0 && width <= limits.maxWidth && height <= limits.maxHeight &&
           std::int64_t{width} * std::int64_t{height} <= limits.maxPixels;
}

}  // namespace

bool ImageDecoder::readDeclaredSize(const std::string& bytes, int& width, int& height) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t framePos = 0;
    return readSize(data, bytes.size(), formatOf(data, bytes.size()), width, height, framePos);
}

std::optional<Image> ImageDecoder::decode(const std::string& bytes, const DecodeLimits& limits) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const Format format = formatOf(data, bytes.size());
    int width = 0;
    int height = 0;
    std::size_t framePos = 0;
    // The declared size is checked before any decoder allocates pixels for it.
    if (!readSize(data, bytes.size(), format, width, height, framePos)) return std::nullopt;
    if (!withinLimits(width, height, limits)) return std::nullopt;
    if (format == Format::Jpeg && !endsAfterFrame(data, bytes.size(), framePos))
        return std::nullopt;
    if (format == Format::Png && !pngChunksFit(data, bytes.size())) return std::nullopt;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;

    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return std::nullopt;
    // The loader is picked from the format checked above, never from SDL_image's guessing.
    SDL_Surface* loaded = format == Format::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!loaded) return std::nullopt;
    // A second frame header could hide a bigger picture than the one that passed the limits.
    if (loaded->w != width || loaded->h != height) {
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;

    Image image;
    image.width = width;
    image.height = height;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(height));
    if (SDL_LockSurface(rgba) != 0) {
        SDL_FreeSurface(rgba);
        return std::nullopt;
    }
    const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    pixels + static_cast<std::ptrdiff_t>(rgba->pitch) * y, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace tolvaro

#include "platform/resources/image_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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
// A PNG that was downloaded whole holds every chunk it declares, up to IEND. Its pixel data
// (IDAT) cannot be longer than the raw rows it packs (16-bit RGBA, a filter byte per row, and
// the stored blocks' few bytes of framing), and the other chunks share the side budget.
bool pngChunksFit(const unsigned char* data, std::size_t size, int width, int height,
                  const DecodeBudget& budget) {
    const std::uint64_t rawRows = std::uint64_t(height) * (1 + std::uint64_t(width) * 8);
    const std::uint64_t maxPixelData = rawRows + rawRows / 1024 + 1024;
    std::uint64_t pixelData = 0;
    std::uint64_t sideData = 0;
    std::size_t pos = sizeof kPngSignature;
    while (size - pos >= 12) {  // length, type, crc
        const std::uint32_t length = bigEndian32(data + pos);
        if (length > size - pos - 12) return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
        if (std::memcmp(data + pos + 4, "IDAT", 4) == 0) {
            pixelData += length;
            if (pixelData > maxPixelData) return false;
        } else {
            sideData += 12 + std::uint64_t{length};
            if (sideData > budget.maxSideBytes) return false;
        }
        pos += 12 + std::size_t{length};
    }
    return false;
}

// Counts the scans (SOS segments) after the frame header: each one is another pass over every
// pixel, and a file may repeat them without end.
bool jpegScansFit(const unsigned char* data, std::size_t size, std::size_t framePos,
                  const DecodeBudget& budget) {
    int scans = 0;
    std::size_t pos = framePos + bigEndian16(data + framePos);
    while (pos + 1 < size) {
        if (data[pos] != 0xFF) {
            ++pos;  // inside entropy-coded data
            continue;
        }
        const unsigned char marker = data[pos + 1];
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
            ++pos;  // stuffed byte, fill byte or restart marker: still scan data
            continue;
        }
        if (marker == 0xD9) return true;
        if (pos + 4 > size) return true;  // the end marker check refuses what is cut off
        if (marker == 0xDA && ++scans > budget.maxScans) return false;
        pos += 2 + bigEndian16(data + pos + 2);
    }
    return true;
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

/// Reads from memory for the decoder until the budget's time is up or it is cancelled; then
/// it reports the end of the data, and the decode fails at once instead of running on.
struct BudgetedSource {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* cancel = nullptr;
    bool cutOff = false;

    static BudgetedSource& of(SDL_RWops* rw) {
        return *static_cast<BudgetedSource*>(rw->hidden.unknown.data1);
    }
    static Sint64 sizeOf(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).size); }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        BudgetedSource& s = of(rw);
        Sint64 base = 0;
        if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s.pos);
        if (whence == RW_SEEK_END) base = static_cast<Sint64>(s.size);
        const Sint64 to = base + offset;
        if (to < 0 || to > static_cast<Sint64>(s.size)) return SDL_SetError("seek out of range");
        s.pos = static_cast<std::size_t>(to);
        return to;
    }
    static std::size_t read(SDL_RWops* rw, void* out, std::size_t size, std::size_t count) {
        BudgetedSource& s = of(rw);
        if (s.cutOff || (s.cancel && s.cancel->load(std::memory_order_relaxed)) ||
            std::chrono::steady_clock::now() > s.deadline) {
            s.cutOff = true;
            return 0;
        }
        if (size == 0) return 0;
        const std::size_t whole = std::min(count, (s.size - s.pos) / size);
        std::memcpy(out, s.data + s.pos, whole * size);
        s.pos += whole * size;
        return whole;
    }
    static std::size_t write(SDL_RWops*, const void*, std::size_t, std::size_t) { return 0; }
    static int close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
};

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

std::optional<Image> ImageDecoder::decode(const std::string& bytes, const DecodeLimits& limits,
                                          const DecodeBudget& budget) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const Format format = formatOf(data, bytes.size());
    int width = 0;
    int height = 0;
    std::size_t framePos = 0;
    // The declared size is checked before any decoder allocates pixels for it.
    if (!readSize(data, bytes.size(), format, width, height, framePos)) return std::nullopt;
    if (!withinLimits(width, height, limits)) return std::nullopt;
    if (format == Format::Jpeg && (!endsAfterFrame(data, bytes.size(), framePos) ||
                                   !jpegScansFit(data, bytes.size(), framePos, budget)))
        return std::nullopt;
    if (format == Format::Png && !pngChunksFit(data, bytes.size(), width, height, budget))
        return std::nullopt;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;

    BudgetedSource budgeted;
    budgeted.data = data;
    budgeted.size = bytes.size();
    budgeted.deadline = std::chrono::steady_clock::now() + budget.time;
    budgeted.cancel = budget.cancel;
    SDL_RWops* source = SDL_AllocRW();
    if (!source) return std::nullopt;
    source->type = SDL_RWOPS_UNKNOWN;
    source->hidden.unknown.data1 = &budgeted;
    source->size = &BudgetedSource::sizeOf;
    source->seek = &BudgetedSource::seek;
    source->read = &BudgetedSource::read;
    source->write = &BudgetedSource::write;
    source->close = &BudgetedSource::close;
    // The loader is picked from the format checked above, never from SDL_image's guessing.
    SDL_Surface* loaded = format == Format::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!loaded) return std::nullopt;
    if (budgeted.cutOff) {
        // Whatever came out of a decode that was cut off is not the picture.
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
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

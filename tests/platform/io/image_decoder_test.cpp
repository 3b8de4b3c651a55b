/*
 * Runs the image decoder on pictures from an encoder and on PNG and JPEG bytes put together by
 * hand, whose headers can declare sizes that the data does not back up. The tests check that good
 * pictures come back intact, that limits on size, work and time are kept, and that damaged bytes
 * give no picture. Two guards change state of the whole process for a scope, SDL's allocation
 * functions and the stderr descriptor, and restore it at the end.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "platform/io/sample_pictures.hpp"
#include "platform/resources/image_decode_job.hpp"
#include "platform/resources/image_decoder.hpp"

namespace tolvaro {
namespace {

// Puts the most significant byte first, as PNG stores its numbers: 300 becomes 00 00 01 2C.
std::string bigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: it starts with all bits set and is
// inverted at the end.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data. An empty IEND is
// therefore 12 bytes: length 0, four letters and the checksum.
std::string pngChunk(const std::string& type, const std::string& data) {
    return bigEndian32(static_cast<std::uint32_t>(data.size())) + type + data +
           bigEndian32(crc32(type + data));
}

// A well-formed PNG head declaring any size, RGBA 8-bit, with a token IDAT so that a decoder
// which trusted the header would go on to allocate the whole picture.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    // The length 5 is passed because the literal contains zero bytes, at which the string would
    // otherwise end. With the two sizes this makes the 13 bytes of an IHDR.
    const std::string ihdr =
        bigEndian32(width) + bigEndian32(height) + std::string("\x08\x06\0\0\0", 5);
    // A complete zlib stream holding one stored zero byte, so the data is valid but far too short
    // for the declared picture.
    const std::string zlibOneZeroByte("\x78\x01\x01\x01\x00\xFE\xFF\x00\x00\x01\x00\x01", 12);
    return std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", ihdr) +
           pngChunk("IDAT", zlibOneZeroByte) + pngChunk("IEND", "");
}

std::string jpegSegment(unsigned char marker, const std::string& payload) {
    // A JPEG segment's length includes its own two bytes but not the marker: the 9 bytes of a
    // frame header give 11. The field has 16 bits, so a payload may be at most 65533 bytes.
    const auto length = static_cast<std::uint32_t>(payload.size() + 2);
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length)} +
           payload;
}

// Height comes before width here, the reverse of PNG, and each has 16 bits, so 65535 is the
// largest side that can be declared.
std::string jpegFrame(std::uint32_t width, std::uint32_t height) {
    // precision, height, width, one component
    return std::string{'\x08',
                       static_cast<char>(height >> 8),
                       static_cast<char>(height),
                       static_cast<char>(width >> 8),
                       static_cast<char>(width),
                       '\x01',
                       '\x01',
                       '\x11',
                       '\x00'};
}

const std::string kSoi("\xFF\xD8", 2);

// Takes unsigned bytes so that values such as 0xE0 can be written plainly; in a braced list of
// char they would be refused as narrowing where char is signed.
std::string raw(std::initializer_list<unsigned char> bytes) {
    return {bytes.begin(), bytes.end()};
}

// Watches SDL's allocations, where surface pixels come from, and refuses any past a cap so a
// decoder that believed a huge header fails fast instead of touching gigabytes.
class SdlAllocationWatch {
  public:
    static constexpr std::size_t kCap = 64 * 1024 * 1024;

    // The original functions are fetched first, and active_ is set before the hooks go in, because
    // every hook reaches the originals through it.
    SdlAllocationWatch() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        active_ = this;
        // Freeing needs no hook: the memory came from the original functions, so the original free
        // fits it.
        SDL_SetMemoryFunctions(&watchMalloc, &watchCalloc, &watchRealloc, free_);
    }
    ~SdlAllocationWatch() {
        // The originals go back before active_ is cleared, since a hook called after that would go
        // through a null pointer.
        SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_);
        active_ = nullptr;
    }

    std::size_t largest() const { return largest_; }

  private:
    // Runs before the test against the cap, so largest() also counts requests that were refused.
    static void note(std::size_t size) {
        if (size > active_->largest_) active_->largest_ = size;
    }
    static void* watchMalloc(std::size_t size) {
        note(size);
        // A null result is how an allocator reports that memory has run out, so the caller takes
        // its normal failure path.
        return size > kCap ? nullptr : active_->malloc_(size);
    }
    static void* watchCalloc(std::size_t count, std::size_t size) {
        note(count * size);
        return count * size > kCap ? nullptr : active_->calloc_(count, size);
    }
    static void* watchRealloc(void* memory, std::size_t size) {
        note(size);
        return size > kCap ? nullptr : active_->realloc_(memory, size);
    }

    // SDL takes plain functions without a context argument, so the hooks find their object here.
    // Only one watch may exist at a time.
    static inline SdlAllocationWatch* active_ = nullptr;
    SDL_malloc_func malloc_ = nullptr;
    SDL_calloc_func calloc_ = nullptr;
    SDL_realloc_func realloc_ = nullptr;
    SDL_free_func free_ = nullptr;
    std::size_t largest_ = 0;
};

// libpng reports every broken file on stderr; thousands of those lines would bury real output.
class QuietStderr {
  public:
    // Keeps a duplicate of the stderr descriptor before pointing it at /dev/null. If /dev/null
    // cannot be opened, stderr simply stays as it was.
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStderr() {
        // A negative value means that the duplicate could not be made, so there is nothing to put
        // back.
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would close the saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

// ---------------------------------------------------------------------------------------------

TEST(ImageDecoderTest, PngRoundTripKeepsEveryChannelAndRowOrder) {
    const Image original = distinctPixels(4, 3);
    const std::string png = encodePicture(original, "png");
    // Tells a failure of the encoder apart from one of the decoder under test.
    ASSERT_FALSE(png.empty()) << IMG_GetError();

    const auto decoded = ImageDecoder::decode(png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 4);
    EXPECT_EQ(decoded->height, 3);
    // PNG loses nothing, so the bytes must be equal and not merely close.
    EXPECT_EQ(decoded->rgba, original.rgba);
}

// JPEG is lossy, so the colours may be off by up to 6. It stores no alpha, so the decoder has to
// fill in 255.
TEST(ImageDecoderTest, JpegDecodesToOpaqueRgbaCloseToTheOriginal) {
    const std::string jpeg = encodePicture(solidPixels(16, 8, 200, 40, 90), "jpg");
    ASSERT_FALSE(jpeg.empty()) << IMG_GetError();
    int w = 0;
    int h = 0;
    ASSERT_TRUE(ImageDecoder::readDeclaredSize(jpeg, w, h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);

    const auto decoded = ImageDecoder::decode(jpeg);
    ASSERT_TRUE(decoded.has_value());
    // Must hold before the loop, which reads four bytes at a time.
    ASSERT_EQ(decoded->rgba.size(), 16u * 8u * 4u);
    for (std::size_t i = 0; i < decoded->rgba.size(); i += 4) {
        EXPECT_NEAR(decoded->rgba[i + 0], 200, 6);
        EXPECT_NEAR(decoded->rgba[i + 1], 40, 6);
        EXPECT_NEAR(decoded->rgba[i + 2], 90, 6);
        EXPECT_EQ(decoded->rgba[i + 3], 255);
    }
}

TEST(ImageDecoderTest, LimitsApplyToTheDeclaredSize) {
    const std::string png = encodePicture(distinctPixels(6, 4), "png");
    ASSERT_FALSE(png.empty());
    struct Case {
        DecodeLimits limits;
        bool accepted;
    };
    // The picture is 6 by 4, or 24 pixels. Limits of exactly that are accepted, and taking one off
    // the width, the height or the pixel count is enough to refuse it, so the limits are inclusive
    // and each is checked by itself.
    for (const Case& c : std::vector<Case>{{{6, 4, 24}, true},
                                           {{5, 4, 24}, false},
                                           {{6, 3, 24}, false},
                                           {{6, 4, 23}, false},
                                           {{4096, 4096, 16 * 1024 * 1024}, true}}) {
        EXPECT_EQ(ImageDecoder::decode(png, c.limits).has_value(), c.accepted)
            << c.limits.maxWidth << "x" << c.limits.maxHeight << " / " << c.limits.maxPixels;
    }
}

TEST(ImageDecoderTest, HugeDeclaredSizeIsRefusedWithoutAllocatingIt) {
    // 20000 x 20000 passes any 32-bit overflow check yet breaks the default limits.
    const std::string huge = pngDeclaring(20000, 20000);
    {
        // Shows the fixture catches the fault: SDL_image alone asks for the whole surface.
        SdlAllocationWatch watch;
        // The stream reads straight from the string without a copy, and the loader leaves it open,
        // so it is closed here.
        SDL_RWops* source = SDL_RWFromConstMem(huge.data(), static_cast<int>(huge.size()));
        SDL_Surface* surface = IMG_LoadPNG_RW(source);
        SDL_RWclose(source);
        if (surface) SDL_FreeSurface(surface);
        // At four bytes a pixel the surface takes 20000 * 20000 * 4 = 1600000000 bytes, far over
        // the cap of 64 MB. The watch records the request and refuses it.
        EXPECT_GT(watch.largest(), SdlAllocationWatch::kCap);
    }
    // A new watch starts again from zero; the first one ended with its block.
    SdlAllocationWatch watch;
    EXPECT_FALSE(ImageDecoder::decode(huge).has_value());
    // Staying under 1 MB shows that the size was refused before any memory for the pixels was
    // asked for.
    EXPECT_LT(watch.largest(), 1024u * 1024u);
}

TEST(ImageDecoderTest, ReadsDeclaredSizesAndRefusesBadHeaders) {
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
        int width;
        int height;
    };
    const std::string png = pngDeclaring(300, 200);
    const std::string app0 = jpegSegment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    // The marker 0xC4 lies among those of the frame headers but introduces Huffman tables, so a
    // reader that took the whole range for frames would find a wrong size here.
    const std::string dht = jpegSegment(0xC4, std::string(20, '\0'));
    // Reading a size and accepting it are separate: a width of 0 is readable, while 0x80000000 is
    // not, as it does not fit an int. The PNG cut at 20 bytes has 8 of signature, 8 of chunk head
    // and 4 of width, so its height is missing. The segment that runs past the end declares 0x4000
    // bytes and has only three letters after its length.
    const std::vector<Case> cases = {
        {"png", png, true, 300, 200},
        {"png zero width", pngDeclaring(0, 10), true, 0, 10},
        {"png past int", pngDeclaring(0x80000000u, 1), false, 0, 0},
        {"png cut in IHDR", png.substr(0, 20), false, 0, 0},
        {"png first chunk not IHDR",
         std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("tEXt", std::string(13, 'a')), false, 0, 0},
        {"jpeg after app0 and dht", kSoi + app0 + dht + jpegSegment(0xC0, jpegFrame(640, 480)),
         true, 640, 480},
        {"jpeg progressive", kSoi + jpegSegment(0xC2, jpegFrame(33, 17)), true, 33, 17},
        {"jpeg fill bytes", kSoi + "\xFF\xFF" + jpegSegment(0xC1, jpegFrame(2, 3)), true, 2, 3},
        {"jpeg largest", kSoi + jpegSegment(0xC0, jpegFrame(65535, 65535)), true, 65535, 65535},
        {"jpeg scan before frame",
         kSoi + jpegSegment(0xDA, "xx") + jpegSegment(0xC0, jpegFrame(2, 2)), false, 0, 0},
        {"jpeg end before frame", kSoi + "\xFF\xD9", false, 0, 0},
        {"jpeg segment runs past end", kSoi + raw({0xFF, 0xE0, 0x40, 0x00}) + "abc", false, 0, 0},
        {"jpeg segment length below two",
         kSoi + raw({0xFF, 0xE0, 0x00, 0x01}) + jpegSegment(0xC0, jpegFrame(2, 2)), false, 0, 0},
        {"jpeg frame cut short", kSoi + raw({0xFF, 0xC0, 0x00, 0x05, 0x08, 0x00, 0x10}), false, 0,
         0},
        {"jpeg no marker", kSoi + "\x12\x34", false, 0, 0},
        {"gif", "GIF89a" + raw({0x10, 0x00, 0x10, 0x00}), false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = -1;
        int h = -1;
        EXPECT_EQ(ImageDecoder::readDeclaredSize(c.bytes, w, h), c.readable) << c.name;
        // The two sizes are compared only after a success; what they hold after a failure is not
        // part of the check.
        if (c.readable) {
            EXPECT_EQ(w, c.width) << c.name;
            EXPECT_EQ(h, c.height) << c.name;
        }
        // Holds for the readable headers too, since none of these has the pixel data that its size
        // calls for.
        EXPECT_FALSE(ImageDecoder::decode(c.bytes).has_value()) << c.name;
    }
}

TEST(ImageDecoderTest, TruncatedOrScrambledPicturesAreRefused) {
    const std::string png = encodePicture(distinctPixels(8, 8), "png");
    const std::string jpeg = encodePicture(solidPixels(8, 8, 10, 20, 30), "jpg");
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    for (const std::string* picture : {&png, &jpeg}) {
        // The short lengths stop in or just after the signature, and 30 is inside the 33 bytes
        // that a PNG's signature and IHDR take. Dropping 13 bytes removes the PNG's 12-byte IEND
        // and the last byte of the chunk before it.
        for (std::size_t keep : {std::size_t{1}, std::size_t{9}, std::size_t{30},
                                 picture->size() / 2, picture->size() - 13}) {
            EXPECT_FALSE(ImageDecoder::decode(picture->substr(0, keep)).has_value()) << keep;
        }
    }
    std::string noise(2048, '\0');
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : noise) c = static_cast<char>(random());
    EXPECT_FALSE(ImageDecoder::decode(noise).has_value());
    // With the JPEG start marker in front, the noise gets past a check of the first bytes and
    // reaches the parsing behind it.
    EXPECT_FALSE(ImageDecoder::decode(kSoi + noise).has_value());
}

TEST(ImageDecoderTest, MutatedPicturesNeverBreakTheDecoder) {
    // Whatever comes out must be a consistent picture within the limits; a crash fails the run.
    const std::vector<std::string> seeds = {encodePicture(distinctPixels(8, 6), "png"),
                                            encodePicture(solidPixels(16, 16, 90, 90, 200), "jpg")};
    const DecodeLimits limits{64, 64, 64 * 64};
    std::mt19937 random(20240611);
    QuietStderr quiet;
    for (const std::string& seed : seeds) {
        ASSERT_FALSE(seed.empty());
        for (int round = 0; round < 1500; ++round) {
            std::string bytes = seed;
            // Overwrites 1 to 8 bytes at random places; a place may be hit twice or be given the
            // value it already had.
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i) {
                bytes[random() % bytes.size()] = static_cast<char>(random());
            }
            // About one picture in four is also cut, at times down to nothing.
            if (random() % 4 == 0) bytes.resize(random() % bytes.size());
            const auto decoded = ImageDecoder::decode(bytes, limits);
            // Being refused is a good outcome, so only pictures that did decode are checked
            // further.
            if (!decoded) continue;
            EXPECT_GT(decoded->width, 0);
            EXPECT_GT(decoded->height, 0);
            EXPECT_LE(decoded->width, limits.maxWidth);
            EXPECT_LE(decoded->height, limits.maxHeight);
            EXPECT_EQ(decoded->rgba.size(),
                      static_cast<std::size_t>(decoded->width) * decoded->height * 4);
        }
    }
}

// A 1x1 RGBA PNG whose pixel data runs on for `extra` more bytes of zeros in stored deflate
// blocks: a valid stream that a decoder inflates to the end.
std::string pngRunningOn(std::size_t extra) {
    // The one row the picture needs: a filter byte of 0 followed by the four bytes of its pixel.
    std::string rows("\0\x10\x20\x30\xFF", 5);
    rows.append(extra, '\0');
    std::string zlib("\x78\x01", 2);
    // A stored block has a 16-bit length and so holds at most 65535 bytes. The 3900005 bytes of
    // the longest case make 59 full blocks and one of 33440.
    for (std::size_t at = 0; at < rows.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, rows.size() - at);
        // The first byte of a block is 1 on the last one and 0 before it; a decoder reads on until
        // it meets the 1.
        zlib += static_cast<char>(at + n == rows.size() ? 1 : 0);
        zlib += static_cast<char>(n & 0xFF);
        zlib += static_cast<char>(n >> 8);
        // The length is followed by its complement, both with the low byte first.
        zlib += static_cast<char>(~n & 0xFF);
        zlib += static_cast<char>((~n >> 8) & 0xFF);
        zlib.append(rows, at, n);
    }
    // The Adler-32 checksum that ends a zlib stream, taken over the rows before they were split
    // into blocks. It is stored with the high byte first, unlike the block lengths.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char c : rows) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    zlib += bigEndian32((b << 16) | a);
    std::string png =
        std::string("\x89PNG\r\n\x1A\n", 8) +
        pngChunk("IHDR", bigEndian32(1) + bigEndian32(1) + std::string("\x08\x06\0\0\0", 5));
    // A decoder joins the IDAT chunks into one stream, so these cuts need not fall where the
    // deflate blocks end.
    for (std::size_t at = 0; at < zlib.size(); at += 65536)
        png += pngChunk("IDAT", zlib.substr(at, 65536));
    return png + pngChunk("IEND", "");
}

// A picture with `bytes` of text chunks after its header, in chunks of `chunk` bytes.
std::string withText(const std::string& png, std::size_t bytes, std::size_t chunk = 1 << 20) {
    std::string text;
    for (std::size_t left = bytes; left > 0;) {
        // The last chunk takes what is left: 100000 bytes in pieces of 20000 give five chunks. The
        // chunk size must be above 0, or the loop would not end.
        const std::size_t n = std::min(left, chunk);
        text += pngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(n, 'x'));
        left -= n;
    }
    // 33 is the 8 bytes of signature plus an IHDR chunk of 12 + 13 bytes.
    return png.substr(0, 33) + text + png.substr(33);  // signature and IHDR first
}

// The JPEG with its scan (from SOS up to the end marker) repeated `times` times.
std::string withScansRepeated(const std::string& jpeg, int times) {
    const std::size_t sos = jpeg.find("\xFF\xDA");
    const std::size_t eoi = jpeg.rfind("\xFF\xD9");
    // Without both markers in order there is no scan to repeat. The empty result is caught by the
    // caller's check for empty bytes.
    if (sos == std::string::npos || eoi == std::string::npos || eoi < sos) return "";
    std::string out = jpeg.substr(0, sos);
    for (int i = 0; i < times; ++i) out += jpeg.substr(sos, eoi - sos);
    return out + jpeg.substr(eoi);
}

TEST(ImageDecoderTest, PicturesThatWouldTakeLongToDecodeAreRefusedUnread) {
    const std::string png = encodePicture(solidPixels(512, 512, 30, 60, 90), "png");
    const std::string jpeg = encodePicture(solidPixels(64, 64, 90, 90, 200), "jpg");
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    // The largest picture here, 512 by 512, just meets the pixel limit. None of the cases is
    // refused for its dimensions, so a refusal has to come from the amount of data or scans.
    const DecodeLimits banner{1024, 1024, 512 * 512};
    // Each refused picture is paired with a modest one of the same kind that must decode, so
    // refusing all text chunks, for example, would fail too.
    const struct {
        const char* what;
        std::string bytes;
        bool decodes;
    } cases[] = {
        {"a 1x1 picture whose data runs on for 3.9 MB", pngRunningOn(3900000), false},
        {"a 1x1 picture with its own data", pngRunningOn(0), true},
        {"a picture with megabytes of text", withText(png, 4 << 20), false},
        {"a picture with a few text chunks", withText(png, 100000, 20000), true},
        {"a JPEG repeating its scan 200 times", withScansRepeated(jpeg, 200), false},
        {"a JPEG with its one scan", jpeg, true},
    };
    QuietStderr quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty bytes would be refused as well and make a failed builder look like a passing case.
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_EQ(ImageDecoder::decode(c.bytes, banner).has_value(), c.decodes);
    }
}

TEST(ImageDecoderTest, ADecodeOverItsTimeOrCancelledGivesNoPicture) {
    const std::string png = encodePicture(distinctPixels(6, 4), "png");
    const std::atomic<bool> cancelled{true};
    DecodeBudget cancel;
    // The budget holds a pointer to the flag, so the flag must outlive the decode. It is already
    // set when the decode starts.
    cancel.cancel = &cancelled;
    DecodeBudget late;
    // A negative allowance has run out before the decode begins, so the result does not depend on
    // how fast the machine is.
    late.time = std::chrono::milliseconds(-1);
    // The same bytes decode without a budget, which leaves the budget as the reason for the two
    // refusals.
    EXPECT_TRUE(ImageDecoder::decode(png).has_value());
    EXPECT_FALSE(ImageDecoder::decode(png, DecodeLimits{}, cancel).has_value());
    EXPECT_FALSE(ImageDecoder::decode(png, DecodeLimits{}, late).has_value());
}

TEST(ImageDecodeJobTest, DecodesBesideTheCallerAndHandsThePictureOverOnce) {
    const Image original = distinctPixels(6, 3);
    ImageDecodeJob job(encodePicture(original, "png"), DecodeLimits{});
    // Waits for the job to end, so isDone and take below do not depend on timing.
    job.wait();
    ASSERT_TRUE(job.isDone());
    auto picture = job.take();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->rgba, original.rgba);
    // The first take moved the picture out, so a second one finds nothing.
    EXPECT_FALSE(job.take().has_value());

    ImageDecodeJob refused("not a picture", DecodeLimits{});
    // A refused picture also ends the job, so wait returns, and take then gives the same empty
    // result as after a picture has been handed over.
    refused.wait();
    EXPECT_FALSE(refused.take().has_value());
    // One that is still running when its owner goes is cut off, not waited out in full.
    { ImageDecodeJob abandoned(pngRunningOn(0), DecodeLimits{}); }
}

}  // namespace
}  // namespace tolvaro

/*
 * Codes bits by splitting a 32-bit range in proportion to what each bit's model has learnt.
 * Encoder and decoder make the same split, model update and renormalisation, so both need models
 * in equal starting states and the same order of calls. Numbers are built from such bits: a unary
 * length, then the digits below the leading one.
 */
#include "platform/io/range_coder.hpp"

namespace tolvaro {

namespace {
constexpr std::uint32_t kTop = 1u << 24;
// Each bit moves the model a sixteenth of the way: from 1024 to 1088 after a 0, or to 960 after a
// 1. Rounding down keeps learnt values within 15 to 2033, so neither bit ever gets an empty slice.
constexpr int kMoveBits = 4;
constexpr std::uint32_t kOne = 1u << BitModel::kBits;
}  // namespace

// A 0xFF byte can still become 0x00 through a carry, so it is only counted in cacheSize_ until a
// later byte settles it. With cache_ 0x12, cacheSize_ 2 and a carry, 0x13 0x00 goes out.
void RangeEncoder::shiftLow() {
    if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
        const auto carry = static_cast<std::uint8_t>(low_ >> 32);
        std::uint8_t pending = cache_;
        do {
            out_.push_back(static_cast<char>(static_cast<std::uint8_t>(pending + carry)));
            pending = 0xFF;
        } while (--cacheSize_ != 0);
        cache_ = static_cast<std::uint8_t>(low_ >> 24);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

void RangeEncoder::encodeBit(BitModel& model, bool bit) {
    const std::uint32_t bound = (range_ >> BitModel::kBits) * model.zero;
    if (!bit) {
        range_ = bound;
        model.zero = static_cast<std::uint16_t>(model.zero + ((kOne - model.zero) >> kMoveBits));
    } else {
        low_ += bound;
        range_ -= bound;
        model.zero = static_cast<std::uint16_t>(model.zero - (model.zero >> kMoveBits));
    }
    while (range_ < kTop) {
        range_ <<= 8;
        shiftLow();
    }
}

void RangeEncoder::encodeNumber(NumberModel& model, std::uint64_t value) {
    // value + 1 has n significant bits (1 to 64; the largest value wraps to 0, length 65).
    const std::uint64_t x = value + 1;
    const int n = x == 0 ? 65 : 64 - __builtin_clzll(x);
    // For value 4, x is 5 (binary 101) and n is 3: the length goes out as 1, 1, 0 and the lower
    // digits as 0, 1.
    for (int i = 1; i < n; ++i) encodeBit(model.length[i - 1], true);
    if (n < 65) encodeBit(model.length[n - 1], false);
    const int below = n == 65 ? 64 : n - 1;
    for (int i = below - 1; i >= 0; --i) encodeBit(model.bits[n - 1][i], ((x >> i) & 1) != 0);
}

std::string RangeEncoder::finish() {
    // Five shifts flush the held bytes and all of low_, matching the five bytes the decoder reads
    // on construction.
    for (int i = 0; i < 5; ++i) shiftLow();
    std::string out = std::move(out_);
    *this = RangeEncoder{};
    return out;
}

RangeDecoder::RangeDecoder(std::string_view bytes) : in_(bytes) {
    for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | nextByte();
}

// Supplies zeros past the end, so decoding carries on and callers must check overran() before
// relying on the values.
std::uint8_t RangeDecoder::nextByte() {
    if (at_ >= in_.size()) {
        overran_ = true;
        return 0;
    }
    return static_cast<std::uint8_t>(in_[at_++]);
}

bool RangeDecoder::decodeBit(BitModel& model) {
    const std::uint32_t bound = (range_ >> BitModel::kBits) * model.zero;
    bool bit;
    if (code_ < bound) {
        range_ = bound;
        model.zero = static_cast<std::uint16_t>(model.zero + ((kOne - model.zero) >> kMoveBits));
        bit = false;
    } else {
        code_ -= bound;
        range_ -= bound;
        model.zero = static_cast<std::uint16_t>(model.zero - (model.zero >> kMoveBits));
        bit = true;
    }
    while (range_ < kTop) {
        range_ <<= 8;
        code_ = (code_ << 8) | nextByte();
    }
    return bit;
}

std::uint64_t RangeDecoder::decodeNumber(NumberModel& model) {
    int n = 1;
    while (n < 65 && decodeBit(model.length[n - 1])) ++n;
    const int below = n == 65 ? 64 : n - 1;
    // The leading one is implied by the length. At length 65 the encoded digits are all 0, and the
    // subtraction below wraps to the largest 64-bit value.
    std::uint64_t x = n == 65 ? 0 : 1;
    for (int i = below - 1; i >= 0; --i) x = (x << 1) | (decodeBit(model.bits[n - 1][i]) ? 1u : 0u);
    return x - 1;
}

}  // namespace tolvaro

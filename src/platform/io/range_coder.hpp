#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvaro {

/// The adaptive chance of a 0 bit, learnt from the bits seen so far in its context.
struct BitModel {
    static constexpr int kBits = 11;
    std::uint16_t zero = 1 << (kBits - 1);
};

/// Adaptive models for whole numbers: first how many bits the number has, then those bits,
/// each in its own context. Numbers seen often of a size cost far less than their bytes.
struct NumberModel {
    std::array<BitModel, 65> length{};
    std::array<std::array<BitModel, 64>, 65> bits{};
};

/// An adaptive binary range coder (the kind LZMA uses): bits coded in contexts that learn
/// their odds, written as bytes. Small structured data shrinks to near its information.
class RangeEncoder {
  public:
    void encodeBit(BitModel& model, bool bit);
    void encodeNumber(NumberModel& model, std::uint64_t value);
    /// Ends the stream and hands over the bytes.
    std::string finish();

  private:
    void shiftLow();

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t cacheSize_ = 1;
    std::string out_;
};

/// Reads what a RangeEncoder wrote, with models that start and learn the same way. Reading past
/// the end is noted (overran()), never undefined.
class RangeDecoder {
  public:
    explicit RangeDecoder(std::string_view bytes);

    bool decodeBit(BitModel& model);
    std::uint64_t decodeNumber(NumberModel& model);
    /// True once the decoder wanted more bytes than there were: the stream was cut or is no
    /// stream of ours.
    bool overran() const { return overran_; }

  private:
    std::uint8_t nextByte();

    std::string_view in_;
    std::size_t at_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint32_t code_ = 0;
    bool overran_ = false;
};

}  // namespace tolvaro

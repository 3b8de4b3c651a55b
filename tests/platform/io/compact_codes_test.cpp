#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/base64_url.hpp"
#include "platform/io/crc32.hpp"
#include "platform/io/range_coder.hpp"

namespace tolvaro::test {
namespace {

TEST(Base64UrlTest, EveryByteStringHasOneTextAndBack) {
    std::string bytes;
    for (int n = 0; n < 12; ++n) {
        const std::string text = Base64Url::encode(bytes);
        EXPECT_EQ(text.size(), (bytes.size() * 4 + 2) / 3);
        EXPECT_EQ(Base64Url::decode(text), bytes);
        bytes.push_back(static_cast<char>(0xF0 + n * 37));
    }
    EXPECT_EQ(Base64Url::encode("\xfb\xff"), "-_8");
    // Unused low bits must be zero: "-_9" would decode to the same two bytes.
    EXPECT_FALSE(Base64Url::decode("-_9"));
    EXPECT_FALSE(Base64Url::decode("A"));     // no byte string is one letter long
    EXPECT_FALSE(Base64Url::decode("AB+C"));  // not the URL-safe alphabet
    EXPECT_FALSE(Base64Url::decode("AB=="));
}

TEST(Crc32Test, MatchesTheCommonCheckValue) {
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

TEST(RangeCoderTest, NumbersAndBitsComeBackAndRepeatedOnesShrink) {
    std::vector<std::uint64_t> values = {
        0, 1, 2, 127, 128, 65535, 0xFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 0x8000000000000000ull};
    for (int i = 0; i < 400; ++i) values.push_back(60 + (i * 7) % 9);  // swings of like lengths
    RangeEncoder enc;
    NumberModel numbers;
    BitModel flag;
    for (std::size_t i = 0; i < values.size(); ++i) {
        enc.encodeNumber(numbers, values[i]);
        enc.encodeBit(flag, i % 5 == 0);
    }
    const std::string bytes = enc.finish();
    // 409 numbers and bits: the repeated numbers cost less than a byte each.
    EXPECT_LT(bytes.size(), 350u);

    RangeDecoder dec(bytes);
    NumberModel numbersBack;
    BitModel flagBack;
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(dec.decodeNumber(numbersBack), values[i]) << i;
        ASSERT_EQ(dec.decodeBit(flagBack), i % 5 == 0) << i;
    }
    EXPECT_FALSE(dec.overran());

    RangeDecoder cut(std::string_view(bytes).substr(0, bytes.size() / 2));
    NumberModel numbersCut;
    BitModel flagCut;
    for (std::size_t i = 0; i < values.size(); ++i) {
        cut.decodeNumber(numbersCut);
        cut.decodeBit(flagCut);
    }
    EXPECT_TRUE(cut.overran());
}

}  // namespace
}  // namespace tolvaro::test

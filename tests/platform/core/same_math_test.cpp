/*
 * Sweeps the float math functions over grids of arguments and measures how far each result lies
 * from the double-precision one, counted in neighbouring floats. Separate tests then pin
 * infinities, NaNs and signed zeros, and ask the dynamic linker which functions a lookup by name
 * gives.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tolvaro::test {
namespace {

// How many floats lie between a and b.
std::int64_t ulps(float a, float b) {
    // Maps the bits of a float to an integer that rises with its value. Positive floats already
    // sort that way; negative ones sort backwards, so they are mirrored below zero. -0.0f has the
    // bits of the smallest int32, so its key is 0, the same as +0.0f, and the next float below it
    // gets -1. The keys are 64 bits wide because the difference of two far-apart floats does not
    // fit in 32.
    auto key = [](float f) {
        std::int32_t i;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min()) - i
                     : static_cast<std::int64_t>(i);
    };
    const std::int64_t d = key(a) - key(b);
    return d < 0 ? -d : d;
}

// The game's float functions (its own, everywhere) against the C library's double ones rounded.
TEST(SameMathTest, EachIsWithinAnUlpOfTheExactValue) {
    for (float x = -200; x < 200; x += 0.0137f) {
        ASSERT_LE(ulps(sinf(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1) << x;
        ASSERT_LE(ulps(cosf(x), static_cast<float>(std::cos(static_cast<double>(x)))), 1) << x;
        float s, c;
        sincosf(x, &s, &c);
        // The combined call must agree exactly with the single ones, not just within an ulp.
        ASSERT_EQ(s, sinf(x));
        ASSERT_EQ(c, cosf(x));
    }
    for (float y = -3; y <= 3; y += 0.071f)
        for (float x = -3; x <= 3; x += 0.083f)
            ASSERT_LE(ulps(atan2f(y, x), static_cast<float>(std::atan2(double{y}, double{x}))), 1)
                << y << " " << x;
    // Over this range the results stay normal floats: exp(-87) is about 1.6e-38 and exp(88) about
    // 1.7e38, just inside both limits.
    for (float x = -87; x < 88; x += 0.0191f)
        ASSERT_LE(ulps(expf(x), static_cast<float>(std::exp(static_cast<double>(x)))), 1) << x;
    for (float x = 0.01f; x < 100; x *= 1.07f)
        for (float y = -6; y <= 6; y += 0.37f)
            ASSERT_LE(ulps(powf(x, y), static_cast<float>(std::pow(double{x}, double{y}))), 1)
                << x << " " << y;
}

TEST(SameMathTest, TheEdgesAreTheUsualOnes) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(sinf(inf)));
    EXPECT_TRUE(std::isnan(cosf(std::nanf(""))));
    // -0.0f compares equal to 0.0f, so only the sign bit can tell them apart.
    EXPECT_TRUE(std::signbit(sinf(-0.0f)));
    EXPECT_EQ(atan2f(0.0f, -1.0f), static_cast<float>(M_PI));
    EXPECT_EQ(atan2f(-0.0f, -1.0f), -static_cast<float>(M_PI));
    EXPECT_TRUE(std::signbit(atan2f(-0.0f, 1.0f)));
    EXPECT_EQ(atan2f(1.0f, 0.0f), static_cast<float>(M_PI / 2));
    EXPECT_EQ(expf(-inf), 0.0f);
    // exp(200) is about 7e86, far above the largest float of about 3.4e38.
    EXPECT_EQ(expf(200.0f), inf);
    EXPECT_EQ(powf(0.0f, 2.2f), 0.0f);
    EXPECT_EQ(powf(2.0f, -10.0f), 1.0f / 1024);
    EXPECT_EQ(powf(-2.0f, 3.0f), -8.0f);
    EXPECT_TRUE(std::isnan(powf(-2.0f, 0.5f)));
    EXPECT_EQ(powf(std::nanf(""), 0.0f), 1.0f);
    EXPECT_EQ(powf(0.5f, inf), 0.0f);
}

// The shared Box2D finds its float functions by name in the program: they must be the game's.
TEST(SameMathTest, TheProgramHandsItsOwnToTheSharedLibraries) {
    // The search starts with the executable, but it sees only the symbols in its dynamic table. A
    // function that is linked in but not exported would make this find the C library's instead.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "sinf"), reinterpret_cast<void*>(&sinf));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "cosf"), reinterpret_cast<void*>(&cosf));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "sincosf"), reinterpret_cast<void*>(&sincosf));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "atan2f"), reinterpret_cast<void*>(&atan2f));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "expf"), reinterpret_cast<void*>(&expf));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "powf"), reinterpret_cast<void*>(&powf));
}

}  // namespace
}  // namespace tolvaro::test

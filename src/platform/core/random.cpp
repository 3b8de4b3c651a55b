/*
 * Spreads a 64-bit seed over four 32-bit state words and turns each step of that state into one
 * draw. Floats, integers and points all come from nextU32 on the same state, so a result depends
 * on the seed and on every draw made before it.
 */
#include "platform/core/random.hpp"

namespace tolvaro {

namespace {
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(std::uint64_t seed) {
    std::uint64_t state = seed;
    const std::uint64_t a = splitmix(state), b = splitmix(state);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // The step only xors, shifts and rotates the words, so an all-zero state would stay zero for
    // good.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // 24 bits give every float step in [0, 1] exactly, and 1 itself is reachable.
    return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

int Random::range(int min, int maxExclusive) {
    // An empty range returns without using up a draw.
    if (maxExclusive <= min) return min;
    // Widened first, since the span can exceed int. With min 3 and max 7 it is 4, and a draw of
    // 0x80000000 picks 2, giving 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(min));
    // Multiply-shift keeps the draw unbiased enough for game use with a single draw.
    const std::uint64_t pick = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

// Draws points in the surrounding cube until one falls inside the sphere; each try uses three
// draws, so the number used varies.
Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace tolvaro

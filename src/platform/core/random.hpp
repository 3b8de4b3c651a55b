#pragma once

#include <cstdint>

#include "platform/core/math.hpp"

namespace tolvaro {

/// Seeded uniform source (xoshiro128**). The game draws everything from one of these; effects
/// that change nothing of the game's results draw from a second one.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint32_t nextU32();
    /// Uniform in [0, 1], both ends included.
    float value();
    /// Uniform float from min to max, both ends included.
    float range(float min, float max);
    /// Uniform integer from min to max - 1; min when max <= min.
    int range(int min, int maxExclusive);
    /// Uniform point inside the unit sphere.
    Vec3 insideUnitSphere();

  private:
    std::uint32_t s_[4];
};

}  // namespace tolvaro

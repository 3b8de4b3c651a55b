#include "state/daily_course.hpp"

namespace tolvaro {

namespace {
// Keeps the daily seeds apart from small seeds typed on a command line.
constexpr std::uint64_t kDailySalt = 0xDA11C0BE5EEDull;
}  // namespace

std::uint64_t DailyCourse::seedFor(std::int64_t day) {
    // splitmix64's finaliser: neighbouring days get unrelated seeds.
    std::uint64_t z = static_cast<std::uint64_t>(day) * 0x9E3779B97F4A7C15ull + kDailySalt;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace tolvaro

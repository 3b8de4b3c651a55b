#pragma once

#include <cstdint>

namespace tolvaro {

/// The course of the day: one seed per date (UTC), the same for every player and every build,
/// and unlike any other day's.
class DailyCourse {
  public:
    /// The seed of the course of this day (a day number, Calendar).
    static std::uint64_t seedFor(std::int64_t day);
};

}  // namespace tolvaro

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {

/// Days as whole numbers (0 is 1970-01-01) and their dates written "YYYY-MM-DD".
class Calendar {
  public:
    /// The day number of a date in the proleptic Gregorian calendar.
    static std::int64_t dayNumber(int year, int month, int day);
    /// "2026-11-01".
    static std::string isoDate(std::int64_t dayNumber);
    /// A date written "YYYY-MM-DD" (years 1970 to 9999) that exists; nothing otherwise.
    static std::optional<std::int64_t> parseIsoDate(std::string_view text);
    /// The day a moment falls on, `utcOffsetSeconds` east of Greenwich.
    static std::int64_t dayOf(std::int64_t secondsSinceEpoch, int utcOffsetSeconds = 0);
    /// "1 Nov", for tables.
    static std::string shortDate(std::int64_t dayNumber);
};

}  // namespace tolvaro

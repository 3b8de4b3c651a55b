/*
 * Converts between day numbers and calendar dates with whole-number arithmetic alone. dayNumber()
 * and civil() are inverses: both count years from 1 March, which puts the leap day last, in eras
 * of 400 years or 146097 days. The two writers print what civil() returns, while parseIsoDate()
 * goes through both directions to reject dates that do not exist.
 */
#include "state/calendar.hpp"

#include <array>
#include <cstdio>

namespace tolvaro {

namespace {
struct Date {
    int year, month, day;
};

// Howard Hinnant's days-from-civil and its inverse.
Date civil(std::int64_t z) {
    z += 719468;
    // Division truncates towards zero, so negative values are shifted first to round down: -1
    // belongs to era -1.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing: day 1460, a 29 February, gives 1459 /
    // 365 = 3, not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    const auto y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    return {y, static_cast<int>(m), static_cast<int>(d)};
}

// Returns -1 at the first non-digit. The caller must make sure that `at + count` lies within the
// text.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int v = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}
}  // namespace

std::int64_t Calendar::dayNumber(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(month > 2 ? month - 3 : month + 9);
    // Days since 1 March: 1 January has mp 10 and gives 1532 / 5 + 1 - 1 = 306.
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string Calendar::isoDate(std::int64_t dayNumber) {
    const Date d = civil(dayNumber);
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", d.year, d.month, d.day);
    return out;
}

std::optional<std::int64_t> Calendar::parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int y = digitsAt(text, 0, 4), m = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // 31 April passes the range check but comes back as 1 May, so the month differs.
    const std::int64_t n = dayNumber(y, m, d);
    const Date back = civil(n);
    if (back.month != m || back.day != d) return std::nullopt;  // 31 April, 29 February 2027
    return n;
}

std::int64_t Calendar::dayOf(std::int64_t secondsSinceEpoch, int utcOffsetSeconds) {
    const std::int64_t s = secondsSinceEpoch + utcOffsetSeconds;
    // Rounds down before 1970 as well: -1 and -86400 both give day -1, where plain division would
    // put -1 in day 0.
    return s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
}

std::string Calendar::shortDate(std::int64_t dayNumber) {
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const Date d = civil(dayNumber);
    return std::to_string(d.day) + " " + kMonths[static_cast<std::size_t>(d.month - 1)];
}

}  // namespace tolvaro

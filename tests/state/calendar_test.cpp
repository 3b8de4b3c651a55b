/*
 * Checks day numbers counted from 1970-01-01 as day 0: their conversion to and from ISO dates, the
 * day a moment in seconds falls on, and the course seed derived from a day.
 */
#include <gtest/gtest.h>

#include <set>

#include "state/calendar.hpp"
#include "state/daily_course.hpp"

namespace tolvaro::test {
namespace {

TEST(CalendarTest, DaysAndTheirDates) {
    struct Case {
        const char* date;
        std::int64_t day;
    };
    for (const Case& c : std::vector<Case>{{"1970-01-01", 0},
                                           {"1970-01-02", 1},
                                           {"2000-02-29", 11016},
                                           {"2024-12-31", 20088},
                                           {"2026-11-01", 20758},
                                           {"9999-12-31", 2932896}}) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(Calendar::parseIsoDate(c.date), c.day);
        EXPECT_EQ(Calendar::isoDate(c.day), c.date);
    }
    // Impossible dates and loose spelling are both refused: 2026 is no leap year, and a month
    // needs two digits. 1969-12-31 is a real date, but it would be day -1, below the accepted
    // range.
    for (const char* bad : {"2026-02-29", "2026-04-31", "2026-13-01", "1969-12-31", "2026-1-01",
                            "2026/11/01", "20261101", "2026-11-01x", ""})
        EXPECT_FALSE(Calendar::parseIsoDate(bad)) << bad;
    EXPECT_EQ(Calendar::shortDate(20758), "1 Nov");
}

TEST(CalendarTest, AMomentFallsOnTheDayOfItsTimeZone) {
    const std::int64_t midnight = 20758LL * 86400;  // 2026-11-01 00:00 UTC
    EXPECT_EQ(Calendar::dayOf(midnight), 20758);
    EXPECT_EQ(Calendar::dayOf(midnight - 1), 20757);
    EXPECT_EQ(Calendar::dayOf(midnight - 1, 3600), 20758);  // 00:59:59 an hour east
    EXPECT_EQ(Calendar::dayOf(midnight, -3600), 20757);     // 23:00 the evening before, west
    // The second before the epoch belongs to day -1; a division truncating toward zero would give
    // 0.
    EXPECT_EQ(Calendar::dayOf(-1), -1);
}

TEST(DailyCourseTest, EachDayHasItsOwnSeedAndKeepsIt) {
    std::set<std::uint64_t> seeds;
    // The set drops duplicates, so two days sharing a seed would leave fewer than 1000.
    for (std::int64_t day = 20000; day < 21000; ++day) seeds.insert(DailyCourse::seedFor(day));
    EXPECT_EQ(seeds.size(), 1000u);
    EXPECT_EQ(DailyCourse::seedFor(20393), DailyCourse::seedFor(20393));
}

}  // namespace
}  // namespace tolvaro::test

// Long headless play: memory and object counts stay flat, and nothing but the expected lines is
// logged. The short session runs with the tests; `make soak` runs the simulated hour
// (TOLVARO_SOAK_FRAMES to change its length) and prints its report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "reliability/soak_run.hpp"

namespace tolvaro::test {
namespace {

// The one warning the scenes cause on purpose: an ease name no tween knows.
bool expectedWarning(const std::string& kind) {
    return kind.find("unknown ease 'elastic'") != std::string::npos;
}

void expectOnlyExpectedLines(const SoakRun::Report& report) {
    EXPECT_TRUE(report.errors.empty()) << report.text();
    for (const auto& [kind, times] : report.warnings)
        EXPECT_TRUE(expectedWarning(kind)) << times << "x " << kind;
}

TEST(SoakTest, AFewMinutesTakeEveryPathAndLeaveNothingBehind) {
    SoakRun::Settings settings;
    settings.frames = 8 * 3600;
    settings.shopEveryGameOvers = 1;
    settings.startingCoins = 100;  // enough for a purchase on the first visit
    const SoakRun::Report report = SoakRun(settings).run();
    SCOPED_TRACE(report.text());
    EXPECT_GE(report.gameOvers, 3);
    EXPECT_GE(report.revives, 1);
    EXPECT_GE(report.restarts + report.reloads, 1);
    EXPECT_GE(report.purchases, 1);
    EXPECT_GE(report.shopVisits, report.purchases);
    expectOnlyExpectedLines(report);
    // Pooled level pieces are reused and spent effects go: no count runs away from what a
    // freshly loaded play scene holds.
    ASSERT_GE(report.afterLoads.size(), 2u);
    ASSERT_GE(report.samples.size(), 6u);
    std::size_t fresh = 0;
    for (const auto& s : report.afterLoads) fresh = std::max(fresh, s.objects);
    for (const auto& s : report.samples) {
        SCOPED_TRACE("minute " + std::to_string(s.minutes));
        EXPECT_LE(s.objects, 2 * fresh);
        EXPECT_LE(s.tweens, 32u);
        EXPECT_LE(s.routines, 16u);
        EXPECT_LE(s.delayedCalls, 16u);
    }
    for (const auto& s : report.afterLoads) EXPECT_GE(2 * s.objects, fresh);
}

std::int64_t soakFrames() {
    const char* text = std::getenv("TOLVARO_SOAK_FRAMES");
    return text && *text ? std::atoll(text) : 216000;
}

// Run by `make soak`; left out of the normal run for its length.
TEST(SoakTest, DISABLED_AnHourOfPlayStaysFlat) {
    SoakRun::Settings settings;
    settings.frames = soakFrames();
    const SoakRun::Report report = SoakRun(settings).run();
    std::fputs(report.text().c_str(), stdout);
    if (const char* path = std::getenv("TOLVARO_SOAK_REPORT"); path && *path)
        std::ofstream(path) << report.text();
    expectOnlyExpectedLines(report);
    EXPECT_GE(report.purchases, 1);
    EXPECT_GE(report.revives, 1);
    // Flat once warmed up: under a megabyte an hour, and fewer objects than one for every
    // other game over.
    EXPECT_LT(report.residentKbPerHour(), 1024) << report.text();
    EXPECT_LT(report.objectsPerHour(), report.gameOvers / 2.0) << report.text();
}

}  // namespace
}  // namespace tolvaro::test

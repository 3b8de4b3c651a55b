#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// A window or a page hands over the time that passed; the game steps whole frames of 1/60 s.
TEST(FramePacingTest, RealTimeBecomesWholeFramesOfOneSixtieth) {
    struct Case {
        const char* what;
        std::vector<double> seconds;
        std::int64_t frames;
    };
    const double f = 1.0 / 60;
    for (const Case& c : std::vector<Case>{
             {"a display at 60 Hz", {f, f, f}, 3},
             {"jitter of a millisecond", {f + 0.001, f - 0.001, f + 0.0008}, 3},
             {"a display at 120 Hz", {f / 2, f / 2, f / 2, f / 2}, 2},
             {"a display at 30 Hz", {2 * f, 2 * f}, 4},
             {"a stall is not caught up on", {1.0}, 4},
         }) {
        SCOPED_TRACE(c.what);
        AppFixture app("Main");
        for (double s : c.seconds) app.app().advance(s);
        EXPECT_EQ(app.engine().clock().frameCount, c.frames);
        EXPECT_FLOAT_EQ(app.engine().clock().deltaTime, 1.0f / 60);
    }
}

}  // namespace
}  // namespace tolvaro::test

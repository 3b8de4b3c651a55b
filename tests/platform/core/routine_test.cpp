/*
 * Runs coroutine routines and delayed calls through the scheduler one frame at a time and checks
 * the frame in which each step happens. A routine belongs to a scene object and writes its
 * progress to a vector in the test; delayed calls show up in the probes' shared journal. The frame
 * counts rest on 60 frames to a second of game time, so 0.2 s is 12 frames.
 */
#include <gtest/gtest.h>

#include "platform/core/routine.hpp"
#include "support/probe.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// Both references are used again after each suspension, so the vector and the clock must outlive
// the routine.
Routine counting(std::vector<std::string>& out, const FrameClock& clock) {
    out.push_back("begin@" + std::to_string(clock.frameCount));
    co_await nextFrame();
    out.push_back("frame@" + std::to_string(clock.frameCount));
    co_await waitSeconds(0.2);
    out.push_back("0.2s@" + std::to_string(clock.frameCount));
}

Routine until(std::vector<std::string>& out, const bool& flag) {
    // As a named local, the predicate lives in the coroutine frame and survives the suspension. It
    // reads the caller's bool by reference, which is how a later change gets noticed.
    auto raised = [&flag] { return flag; };
    co_await waitUntil(raised);
    out.push_back("flag");
}

class RoutineTest : public ::testing::Test {
  protected:
    RoutineTest() : fx(Probe::registerWith) {
        Probe::journal.clear();
        fx.loadSceneText(R"({"objects": [
          {"name": "owner"}, {"name": "listener", "components": [{"type": "Probe", "tag": "l"}]}]})");
    }
    Scheduler& scheduler() { return fx.engine->scheduler(); }
    EngineFixture fx;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenWaitsForFramesAndGameTime) {
    std::vector<std::string> out;
    fx.step(3);
    scheduler().start(*fx.find("owner"), counting(out, fx.engine->clock()));
    EXPECT_EQ(out, (std::vector<std::string>{"begin@3"}));
    fx.step();
    EXPECT_EQ(out.back(), "frame@4");
    // The wait began at frame 4, so it ends at 4 + 12 = 16; these steps stop at frame 15.
    fx.step(11);
    EXPECT_EQ(out.size(), 2u);  // 11 frames are not yet 0.2 s
    fx.step();
    EXPECT_EQ(out.back(), "0.2s@16");
    EXPECT_EQ(scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, WaitsUntilAConditionAndEndsWithItsObject) {
    std::vector<std::string> out;
    bool flag = false;
    scheduler().start(*fx.find("owner"), until(out, flag));
    fx.step(5);
    EXPECT_TRUE(out.empty());
    flag = true;
    fx.step();
    EXPECT_EQ(out, (std::vector<std::string>{"flag"}));

    bool never = false;
    scheduler().start(*fx.find("owner"), until(out, never));
    EXPECT_EQ(scheduler().routineCount(), 1u);
    fx.engine->scene().destroy(*fx.find("owner"));
    fx.step(2);
    EXPECT_EQ(scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunByNameAfterTheirTime) {
    scheduler().callLater(*fx.find("listener"), "ping", 0.5, std::string("late"));
    scheduler().callLater(*fx.find("listener"), "noSuchOperation", 0.1);
    fx.step(6);
    EXPECT_TRUE(fx.captured.contains("'listener' has no operation 'noSuchOperation'"));
    // 6 + 23 = 29 frames, one short of the 30 that make 0.5 s.
    fx.step(23);
    EXPECT_EQ(std::count(Probe::journal.begin(), Probe::journal.end(), "ping(late):l"), 0);
    fx.step(1);
    EXPECT_EQ(std::count(Probe::journal.begin(), Probe::journal.end(), "ping(late):l"), 1);
    EXPECT_EQ(scheduler().pendingCallCount(), 0u);
}

}  // namespace
}  // namespace tolvaro::test

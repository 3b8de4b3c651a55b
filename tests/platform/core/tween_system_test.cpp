/*
 * Drives position and scale tweens frame by frame and compares the values with ones worked out by
 * hand. The tests cover tweens that overlap, delays, callbacks, easing, loops and the ways a tween
 * ends. Times are in seconds and steps in frames of 1/60 s, so a time of 0.5 s takes 30 steps.
 * Callbacks reach a probe on the "listener" object and are read back from its journal.
 */
#include <gtest/gtest.h>

#include "platform/core/tween_system.hpp"
#include "support/probe.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

class TweenTest : public ::testing::Test {
  protected:
    TweenTest() : fx(Probe::registerWith) {
        Probe::journal.clear();
        fx.loadSceneText(R"({"objects": [
          {"name": "heart", "scale": [5, 5, 1]},
          {"name": "panel", "position": [0, 500, 0]},
          {"name": "listener", "components": [{"type": "Probe", "tag": "l"}]}]})");
        // One frame takes the listener past its waking and start; clearing afterwards gives the
        // tests an empty journal.
        fx.step();
        Probe::journal.clear();
    }
    GameObject& obj(const char* name) { return *fx.find(name); }
    TweenSystem& tweens() { return fx.engine->tweens(); }
    // Makes a callback that sends "ping" with the given text, so "done" shows up in the journal as
    // "ping(done):l". The target is a weak handle, which does not keep the listener alive.
    TweenCallback callback(const char* param) {
        return {"ping", fx.find("listener")->weak_from_this(), std::string(param)};
    }
    // The operations called on the listener, without its per-frame notes.
    static std::vector<std::string> pings() {
        std::vector<std::string> out;
        for (const auto& line : Probe::journal)
            if (line.rfind("ping", 0) == 0) out.push_back(line);
        return out;
    }
    EngineFixture fx;
};

TEST_F(TweenTest, ALaterTweenTakesOverFromWhereTheEarlierGotTo) {
    // The heart pulse: grow to 10 over 0.3 s, and after 0.2 s shrink back to 5 over 0.3 s.
    TweenParams grow;
    grow.x = 10;
    grow.y = 10;
    grow.time = 0.3f;
    grow.ease = "linear";
    TweenParams shrink = grow;
    shrink.x = 5;
    shrink.y = 5;
    shrink.delay = 0.2f;
    tweens().scaleTo(obj("heart"), grow);
    tweens().scaleTo(obj("heart"), shrink);
    // 12 of the 18 frames of a 0.3 s tween give 5 + 5 * 2/3, about 8.33.
    fx.step(12);  // 0.2 s: the grow tween is two thirds of the way
    const float peak = obj("heart").localScale().x;
    EXPECT_NEAR(peak, 5 + 5 * (12.0f / 18.0f), 0.01f);
    fx.step(1);  // the shrink tween starts from the peak and owns the scale from now on
    EXPECT_LT(obj("heart").localScale().x, peak);
    // Far enough for both tweens to be over. Had the grow tween gone on writing, the scale would
    // not have come back to 5.
    fx.step(18);
    EXPECT_EQ(obj("heart").localScale(), (Vec3{5, 5, 1}));
    EXPECT_EQ(obj("heart").localScale().z, 1);  // untouched axis
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, StartAndCompletionCallbacksByName) {
    TweenParams slide;
    slide.y = 0;
    slide.time = 0.5f;
    slide.delay = 0.2f;
    slide.isLocal = true;
    slide.ease = "spring";
    slide.onStart = callback("started");
    slide.onComplete = callback("done");
    tweens().moveTo(obj("panel"), slide);
    fx.step(11);
    EXPECT_TRUE(pings().empty());
    fx.step(1);  // 0.2 s: the delay is over
    EXPECT_EQ(pings(), (std::vector<std::string>{"ping(started):l"}));
    // The delay took 12 frames and the slide takes 30 more, so after these 29 it is one frame from
    // its end.
    fx.step(29);
    EXPECT_EQ(pings().size(), 1u);
    fx.step(1);
    EXPECT_EQ(pings().back(), "ping(done):l");
    EXPECT_EQ(obj("panel").localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, AnUnknownEaseWarnsAndEasesOutExponentially) {
    TweenParams pop;
    pop.x = 20;
    pop.time = 0.5f;
    pop.ease = "elastic";
    tweens().scaleTo(obj("heart"), pop);
    EXPECT_TRUE(fx.captured.contains("unknown ease 'elastic'"));
    EXPECT_EQ(fx.captured.countLevel(LogLevel::Warning), 1);
    // 3 of 30 frames give t = 0.1 and 2^-1 = 0.5, so the scale is halfway from 5 to 20, at 12.5.
    fx.step(3);
    const float t = 3.0f / 30.0f;
    EXPECT_NEAR(obj("heart").localScale().x, 5 + 15 * (1 - std::pow(2.0f, -10 * t)), 1e-3f);
}

TEST_F(TweenTest, PingPongBobsForeverAndStopEndsIt) {
    TweenParams bob;
    bob.y = 0.1f;
    bob.time = 0.8f;
    bob.ease = "linear";
    bob.loopType = "pingPong";
    tweens().moveBy(obj("panel"), bob);
    // 0.8 s is 48 frames for one way, so there and back takes 96.
    fx.step(48);  // there
    EXPECT_NEAR(obj("panel").localPosition().y, 500.1f, 1e-3f);
    fx.step(48);  // and back
    EXPECT_NEAR(obj("panel").localPosition().y, 500.0f, 1e-3f);
    // More than six further round trips, and the tween still counts as running: it has no end of
    // its own.
    fx.step(600);
    EXPECT_EQ(tweens().count(), 1u);
    tweens().stop(obj("panel"));
    fx.step();
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, ScaleAddAndTweensOfDestroyedObjectsEnd) {
    TweenParams add;
    add.x = 0.1f;
    add.y = 0.1f;
    add.time = 2;
    add.ease = "linear";
    tweens().scaleAdd(obj("heart"), add);
    // The whole 2 s. The value is added to the scale, 5 + 0.1, and not multiplied with it.
    fx.step(120);
    EXPECT_NEAR(obj("heart").localScale().x, 5.1f, 1e-4f);
    tweens().moveTo(obj("panel"), TweenParams{});
    fx.engine->scene().destroyImmediate(obj("panel"));
    fx.step();
    // Zero covers both: the heart's tween ran out, and the panel's was dropped with its object.
    EXPECT_EQ(tweens().count(), 0u);
}

}  // namespace
}  // namespace tolvaro::test

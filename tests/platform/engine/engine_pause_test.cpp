/*
 * Checks what stands still while the engine is paused, what ends the pause, and where commands
 * such as Back and Pause go. Components that count their own updates show who is still being
 * stepped; a tween and a delayed call show whether game time moves. Commands are injected as input
 * events, handled in the next step and offered to components in scene order until one takes them.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/engine/engine.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// Counts its steps; one kind keeps them while the engine is paused.
template <bool kWhilePaused>
class StepCounter final : public ComponentOf<StepCounter<kWhilePaused>> {
  public:
    void update() override { ++updates; }
    bool runsWhilePaused() const override { return kWhilePaused; }
    int updates = 0;
};
using Counter = StepCounter<false>;
using PausedCounter = StepCounter<true>;

// Takes one command and remembers it.
class CommandTaker final : public ComponentOf<CommandTaker> {
  public:
    // Returning true marks the command as taken, so it goes no further.
    bool onCommand(Command c) override {
        taken.push_back(c);
        return true;
    }
    std::vector<Command> taken;
};

TEST(EnginePauseTest, OnlyWhatRunsWhilePausedKeepsItsSteps) {
    EngineFixture fx([](ComponentRegistry& r) {
        r.add<Counter>("Counter");
        r.add<PausedCounter>("PausedCounter");
    });
    fx.loadSceneText(R"({"objects": [
        {"name": "a", "components": [{"type": "Counter"}]},
        {"name": "b", "components": [{"type": "PausedCounter"}]}]})");
    // One frame before the pause, so both counters stand at 1.
    fx.step();
    GameObject& moved = *fx.find("a");
    TweenParams slide;
    slide.x = 10;
    slide.time = 1;
    fx.engine->tweens().moveTo(moved, slide);
    // 0.01 s is less than one frame, so the call would be due in the very next one. That it is
    // still pending after 30 paused frames shows that game time stood still. Only the count
    // matters here, not the operation's name.
    fx.engine->scheduler().callLater(moved, "nothing", 0.01);

    fx.engine->setPaused(true);
    fx.step(30);
    EXPECT_EQ(fx.find("a")->getComponent<Counter>()->updates, 1);
    // 1 + 30: frames are still stepped during the pause, but only this component takes part.
    EXPECT_EQ(fx.find("b")->getComponent<PausedCounter>()->updates, 31);
    EXPECT_EQ(moved.position().x, 0.0f);
    EXPECT_EQ(fx.engine->scheduler().pendingCallCount(), 1u);

    fx.engine->setPaused(false);
    // Half of the one-second slide, so the object has moved but need not have arrived. The counter
    // goes from 1 to 31 without making up for the paused frames.
    fx.step(30);
    EXPECT_EQ(fx.find("a")->getComponent<Counter>()->updates, 31);
    EXPECT_GT(moved.position().x, 0.0f);
    EXPECT_EQ(fx.engine->scheduler().pendingCallCount(), 0u);
}

TEST(EnginePauseTest, ASceneLoadEndsThePause) {
    EngineFixture fx([](ComponentRegistry& r) { r.add<Counter>("Counter"); });
    fx.loadScene("scene_unlock");
    fx.engine->setPaused(true);
    fx.engine->scene().requestLoad("scene_intro");
    // The load must be carried out by a frame that begins paused.
    fx.step();
    EXPECT_FALSE(fx.engine->paused());
    EXPECT_EQ(fx.engine->scene().name(), "scene_intro");
}

TEST(EnginePauseTest, CommandsGoToTheFirstComponentThatTakesThemAndBackQuitsOtherwise) {
    EngineFixture fx([](ComponentRegistry& r) { r.add<CommandTaker>("CommandTaker"); });
    fx.loadSceneText(R"({"objects": [{"name": "nothing"}]})");
    // Nobody takes the Pause command here and nothing comes of it; only Back falls through to
    // quitting.
    fx.engine->inject({InputEvent::Type::Pause, {}, {}});
    fx.step();
    EXPECT_FALSE(fx.engine->quitRequested());
    fx.engine->inject({InputEvent::Type::Back, {}, {}});
    fx.step();
    EXPECT_TRUE(fx.engine->quitRequested());

    // A new engine, because the first one has already been asked to quit.
    EngineFixture taken([](ComponentRegistry& r) { r.add<CommandTaker>("CommandTaker"); });
    taken.loadSceneText(R"({"objects": [
        {"name": "first", "components": [{"type": "CommandTaker"}]},
        {"name": "second", "components": [{"type": "CommandTaker"}]}]})");
    taken.step();
    // All four are injected before a single step, so that one frame must handle them all, in the
    // order they came.
    for (auto type : {InputEvent::Type::Back, InputEvent::Type::Pause, InputEvent::Type::Suspend,
                      InputEvent::Type::Mute})
        taken.engine->inject({type, {}, {}});
    taken.step();
    EXPECT_FALSE(taken.engine->quitRequested());
    EXPECT_EQ(
        taken.find("first")->getComponent<CommandTaker>()->taken,
        (std::vector<Command>{Command::Back, Command::Pause, Command::Suspend, Command::Mute}));
    // The second component never hears of them, because the first took each one.
    EXPECT_TRUE(taken.find("second")->getComponent<CommandTaker>()->taken.empty());
}

}  // namespace
}  // namespace tolvaro::test

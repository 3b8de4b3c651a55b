#include "app/swing_planner.hpp"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/bot.hpp"
#include "gameplay/play_scene_fixture.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/rigid_body_2d.hpp"

namespace tolvaro::test {
namespace {

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The lowest point of the outline that costs lives, as the physics has it.
float lowestPoint(PlaySceneFixture& fx) {
    b2Body* body = fx.object("Player").getComponent<RigidBody2D>()->body();
    float lowest = 1e9f;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        lowest = std::min(lowest, box.lowerBound.y);
    }
    return lowest;
}

// What the planner foresees is what the game then does: through a swing, a let-go, a flight and
// a fresh press, the figure's centre and its lowest point stay within a hand's width of the
// prediction for a second.
TEST(SwingPlannerTest, ItsPredictionKeepsToTheFigure) {
    PlaySceneFixture fx;
    fx.startRun();
    fx.step(40);
    Bot eye;
    SwingPlanner::Figure figure;
    SwingPlanner::Rope rope;
    SwingPlanner::World world;
    ASSERT_TRUE(eye.look(fx.engine(), figure, rope, world));
    ASSERT_TRUE(rope.held);
    const std::vector<int> switches{12, 36};
    constexpr int kFrames = 60;
    const auto predicted = SwingPlanner::predict(figure, rope, world, switches, kFrames);
    ASSERT_EQ(predicted.size(), static_cast<std::size_t>(kFrames));
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == switches[0]) fx.release();
        if (frame == switches[1]) fx.press();
        fx.step();
        ASSERT_TRUE(eye.look(fx.engine(), figure, rope, world));
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_LT(distance(predicted[frame].centre, figure.centre), 0.25f);
        EXPECT_NEAR(predicted[frame].lowest, lowestPoint(fx), 0.25f);
    }
}

}  // namespace
}  // namespace tolvaro::test

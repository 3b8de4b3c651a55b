#include <gtest/gtest.h>

#include "gameplay/game_script.hpp"
#include "platform/physics/distance_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "state/general.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

TEST(PlaySceneTest, TheFirstPressStartsTheRunAndAttachesTheRope) {
    AppFixture fx;
    fx.step(5);
    EXPECT_TRUE(General::HoldToStart);
    EXPECT_FALSE(fx.find("Player")->getComponent<RigidBody2D>()->simulated());
    fx.click("textStart");
    fx.step(60);  // the panel slides away and the run is set up again
    ASSERT_TRUE(General::HoldToStart);
    fx.press();
    fx.step();
    EXPECT_FALSE(General::HoldToStart);
    EXPECT_FALSE(General::GameOver);
    EXPECT_TRUE(fx.find("Player")->getComponent<RigidBody2D>()->simulated());
    auto* rope = fx.find("Player")->getComponent<DistanceJoint2D>();
    EXPECT_TRUE(rope->enabled());
    const float px = fx.find("Player")->position().x;
    EXPECT_NEAR(rope->connectedAnchor().x, px + 5, 0.1f);
    EXPECT_EQ(rope->connectedAnchor().y, 5.0f);
    const float before = rope->distance();
    fx.step(60);  // one second at 60 frames a second
    EXPECT_NEAR(before - rope->distance(), 1.2f, 1e-3f);
    fx.release();
    fx.step();
    EXPECT_FALSE(rope->enabled());
}

}  // namespace
}  // namespace tolvaro::test

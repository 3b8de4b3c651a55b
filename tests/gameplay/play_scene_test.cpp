#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/bot.hpp"
#include "gameplay/background_layer.hpp"
#include "gameplay/game_script.hpp"
#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/player_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/distance_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/render/line_renderer.hpp"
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

// The press that starts the run sends the start panel away: beside the panel, on the panel away
// from its buttons, or just after PLAY (whose reset must not stop the run that press started).
TEST(PlaySceneTest, ThePressThatStartsTheRunSendsTheStartPanelAway) {
    struct Case {
        const char* what;
        Vec2 at;  // viewport
        bool tappedPlay;
    };
    const Case cases[] = {
        {"beside the panel, where the ragdoll hangs", {0.2f, 0.5f}, false},
        {"on the panel, between its buttons", Bot::kPressPoint, false},
        {"just after PLAY", {0.2f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        for (const int width : {1280, 960}) {
            SCOPED_TRACE(std::string(c.what) + (width == 960 ? " at 4:3" : " at 16:9"));
            AppFixture fx;
            fx.engine().clock().screenWidth = width;
            fx.step(30);
            GameObject* panel = fx.find("GameOver");
            ASSERT_EQ(panel->localPosition().y, 0) << "the start panel shows";
            if (c.tappedPlay) {
                fx.click("textStart");
                fx.step(5);
            }
            fx.engine().inject({InputEvent::Type::PointerDown, c.at, {}});
            fx.step(60);
            EXPECT_EQ(panel->localPosition().y, 500) << "parked again within a second";
            EXPECT_FALSE(General::HoldToStart);
            EXPECT_FALSE(General::GameOver);
            EXPECT_TRUE(fx.find("Player")->getComponent<RigidBody2D>()->simulated());
            EXPECT_TRUE(fx.find("Player")->getComponent<DistanceJoint2D>()->enabled());
            EXPECT_EQ(fx.find("hand")->localScale().x, 0);
        }
    }
}

// How much one second of holding shortens the rope, by frame rate and by the last milestone.
TEST(PlaySceneTest, TheRopeReelsInByFrameRateAndFasterAfterEachMilestone) {
    struct Case {
        int framesPerSecond;
        int currentDistance;
        float perSecond;
    };
    for (const Case& c : std::vector<Case>{{60, 0, 1.2f},
                                           {60, 49, 1.2f},
                                           {60, 50, 1.8f},
                                           {60, 199, 1.8f},
                                           {60, 200, 2.4f},
                                           {60, 400, 3.6f},
                                           {60, 600, 4.8f},
                                           {45, 0, 1.8f},
                                           {30, 0, 1.8f},
                                           {20, 0, 2.0f}}) {
        SCOPED_TRACE(std::to_string(c.framesPerSecond) + " fps after " +
                     std::to_string(c.currentDistance));
        PlaySceneFixture fx;
        fx.startRun();
        General::CurrentDistance = c.currentDistance;
        const float frameTime = 1.0f / static_cast<float>(c.framesPerSecond);
        fx.app().step(frameTime);
        auto* rope = fx.find("Player")->getComponent<DistanceJoint2D>();
        const float before = rope->distance();
        for (int i = 0; i < c.framesPerSecond; ++i) fx.app().step(frameTime);
        EXPECT_NEAR(before - rope->distance(), c.perSecond, 1e-3f);
    }
}

TEST(PlaySceneTest, BelowTenFramesASecondTheLastReelInStepIsKept) {
    PlaySceneFixture fx;
    fx.step();
    fx.click("textStart");
    fx.step(40);
    auto* rope = fx.find("Player")->getComponent<DistanceJoint2D>();
    auto holdFor = [&](int frames, float frameTime) {
        const float before = rope->distance();
        for (int i = 0; i < frames; ++i) fx.app().step(frameTime);
        return before - rope->distance();
    };
    fx.press();
    fx.app().step(1.0f / 8);
    // Never faster than 10 frames a second yet: the screen height (720 pixels) over 7000.
    EXPECT_NEAR(holdFor(8, 1.0f / 8), 8 * 720.0f / 7000.0f, 1e-4f);
    EXPECT_NEAR(holdFor(60, 1.0f / 60), 1.2f, 1e-3f);
    EXPECT_NEAR(holdFor(8, 1.0f / 8), 8 * 0.02f, 1e-4f);
}

TEST(PlaySceneTest, ScoreCameraFloorAndBackgroundFollowThePlayer) {
    struct Case {
        float x;
        const char* score;
    };
    PlaySceneFixture fx;
    fx.step();
    ASSERT_TRUE(General::GameOver);  // the start panel: they follow also while no run is on
    GameObject* player = fx.find("Player");
    for (const Case& c : std::vector<Case>{
             {-3.7f, "-3"}, {12.9f, "12"}, {-0.5f, "0"}, {0, "0"}, {40000.6f, "40000"}}) {
        SCOPED_TRACE(c.score);
        player->setPosition({c.x, 1, 0});
        fx.step();
        EXPECT_EQ(fx.text("textScore"), c.score);
        const Vec3 cam = fx.find("Main Camera")->position();
        EXPECT_NEAR(cam.x, c.x + 5, 1e-2f);
        EXPECT_EQ(cam.y, 0);
        EXPECT_EQ(cam.z, -10);
        const Vec3 floor = fx.find("Floor")->position();
        EXPECT_NEAR(floor.x, c.x + 5, 1e-2f);
        EXPECT_NEAR(floor.y, -5.2f, 1e-6f);
        EXPECT_NEAR(fx.find("background_layer")->getComponent<background_layer>()->speed,
                    c.x / 10000, 1e-6f);
    }
}

// Once the run has ended, the HUD keeps the distance it ended at, the one the panel shows,
// however far the figure is flung on; the next run counts afresh.
TEST(PlaySceneTest, TheDistanceStaysAtWhereTheRunEnded) {
    PlaySceneFixture fx;
    fx.startRun();
    fx.carryTo(30);
    const std::string endedAt = fx.text("textScore");
    ASSERT_NE(endedAt, "0");
    fx.player().DoGameOver();
    fx.carryTo(36);
    EXPECT_EQ(fx.text("textScore"), endedAt);
    EXPECT_EQ(fx.text("textGameOverScore"), endedAt);
    EXPECT_GT(fx.find("Player")->position().x, 35);

    // A new run (as a revive or PLAY starts one) counts again.
    General::HoldToStart = true;
    General::GameOver = false;
    fx.step();
    EXPECT_EQ(fx.text("textScore"),
              std::to_string(static_cast<int>(fx.find("Player")->position().x)));
}

TEST(PlaySceneTest, AfterGameOverPressesDoNothingButAReleaseStillLetsGo) {
    PlaySceneFixture fx;
    fx.startRun();
    fx.step(10);
    fx.player().DoGameOver();
    fx.step();
    GameObject* player = fx.find("Player");
    auto* rope = player->getComponent<DistanceJoint2D>();
    auto* line = fx.find("TouchArea")->getComponent<LineRenderer>();
    // The held rope stays on at its last length, and is drawn where it holds the figure as
    // the figure swings on.
    const float frozen = rope->distance();
    const Vec3 before = player->position();
    fx.step(20);
    EXPECT_TRUE(rope->enabled());
    EXPECT_EQ(rope->distance(), frozen);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_GT(Vec3::distance(player->position(), before), 0.5f);
    EXPECT_EQ(line->points[0], fx.find("Roof")->position());
    EXPECT_EQ(line->points[1], player->position());

    fx.release();
    fx.step();
    EXPECT_FALSE(rope->enabled());
    EXPECT_EQ(line->positionCount(), 0);
    const Vec3 roof = fx.find("Roof")->position();
    EXPECT_NEAR(roof.x, player->position().x + 5, 0.2f);
    EXPECT_EQ(roof.y, 5);

    fx.press();
    fx.step();
    EXPECT_FALSE(rope->enabled());
    EXPECT_FALSE(fx.find("TouchArea")->getComponent<GameScript>()->mouseDown);
}

}  // namespace
}  // namespace tolvaro::test

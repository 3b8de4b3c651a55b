#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/figure_piece.hpp"
#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/player_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/render/particle_system.hpp"
#include "state/general.hpp"

namespace tolvaro::test {
namespace {

struct Hearts {
    std::string h1, h2, h3;
};

Hearts hearts(PlaySceneFixture& fx) {
    return {fx.tint("hearts_1"), fx.tint("hearts_2"), fx.tint("hearts_3")};
}

constexpr const char* kWhite = "#FFFFFFFF";
constexpr const char* kBlack = "#000000FF";

bool limbOn(PlaySceneFixture& fx, const std::string& limb) {
    return fx.object(limb).getComponent<HingeJoint2D>()->enabled();
}

float injury(PlaySceneFixture& fx) {
    return fx.object("ParticleInjure").getComponent<ParticleSystem>()->rateOverTime;
}

std::size_t hitEffects(PlaySceneFixture& fx) {
    return fx.engine().scene().findAll("ParticleHit(Clone)").size();
}

TEST(DamageTest, OnlyTheExactHarmlessNamesCostNoLife) {
    struct Case {
        const char* name;
        bool harmless;
    };
    PlaySceneFixture fx;
    fx.startRun();
    for (const Case& c : std::vector<Case>{{"xxx", true},
                                           {"coin", true},
                                           {"Roof", true},
                                           {"potion_heart", true},
                                           {"LinearQuest", true},
                                           {"LinearQuest200", true},
                                           {"LinearQuestAnything", true},
                                           {"Coin", false},
                                           {"roof", false},
                                           {"xxx ", false},
                                           {"potion_hearts", false},
                                           {"coin(Clone)", false},
                                           {"linearQuest50", false},
                                           {"Floor", false},
                                           {"saw", false}}) {
        SCOPED_TRACE(c.name);
        General::Lives = 3;
        fx.setTint("hearts_3", Color::white());
        fx.collideWith(c.name);
        EXPECT_EQ(General::Lives, c.harmless ? 3 : 2);
        EXPECT_EQ(fx.tint("hearts_3"), c.harmless ? kWhite : kBlack);
    }
}

TEST(DamageTest, ThreeHitsTakeTheHeartsTheLegAndTheArmAndEndTheRunOnce) {
    PlaySceneFixture fx;
    fx.startRun();
    ASSERT_EQ(injury(fx), 0);

    fx.collideWith("saw");
    EXPECT_EQ(General::Lives, 2);
    EXPECT_EQ(hearts(fx).h3, kBlack);
    EXPECT_EQ(hearts(fx).h2, kWhite);
    EXPECT_FALSE(limbOn(fx, "Leg1"));
    EXPECT_TRUE(limbOn(fx, "Arm2"));
    EXPECT_EQ(injury(fx), 2);
    EXPECT_EQ(hitEffects(fx), 1u);
    EXPECT_FALSE(General::GameOver);

    fx.collideWith("spikes");
    EXPECT_EQ(General::Lives, 1);
    EXPECT_EQ(hearts(fx).h2, kBlack);
    EXPECT_EQ(hearts(fx).h1, kWhite);
    EXPECT_FALSE(limbOn(fx, "Arm2"));
    EXPECT_TRUE(limbOn(fx, "Leg2"));
    EXPECT_EQ(injury(fx), 4);
    EXPECT_EQ(hitEffects(fx), 2u);
    EXPECT_FALSE(General::GameOver);

    fx.collideWith("block");
    EXPECT_EQ(General::Lives, 0);
    EXPECT_EQ(hearts(fx).h1, kBlack);
    EXPECT_EQ(injury(fx), 4);
    // One copy for the last hit and one for the game over.
    EXPECT_EQ(hitEffects(fx), 4u);
    EXPECT_TRUE(General::GameOver);
    fx.step(3);
    EXPECT_EQ(fx.log().count("Update Score"), 1);

    // Hits after the end still count down, but change no heart and end nothing again.
    fx.setTint("hearts_1", Color::white());
    fx.collideWith("block");
    fx.collideWith("saw");
    fx.step(3);
    EXPECT_EQ(General::Lives, -2);
    EXPECT_EQ(hearts(fx).h1, kWhite);
    EXPECT_EQ(hitEffects(fx), 4u);
    EXPECT_EQ(fx.log().count("Update Score"), 1);
}

// Without the hit effect's template the handler stops where it would copy it: the life and
// the limb are gone, but the injury, the hit sound and the game over do not follow.
TEST(DamageTest, WithoutTheHitEffectAHitStopsWhereItWouldCopyIt) {
    PlaySceneFixture fx;
    fx.startRun();
    fx.engine().scene().destroyImmediate(fx.object("ParticleHit"));
    fx.collideWith("saw");
    EXPECT_EQ(General::Lives, 2);
    EXPECT_EQ(hearts(fx).h3, kBlack);
    EXPECT_FALSE(limbOn(fx, "Leg1"));
    EXPECT_EQ(injury(fx), 0);
    EXPECT_TRUE(fx.log().contains("missing scene object 'ParticleHit'"));

    General::Lives = 1;
    fx.collideWith("block");
    EXPECT_EQ(General::Lives, 0);
    EXPECT_FALSE(General::GameOver);
}

// Contacts through the physics: each obstacle that starts touching the player costs a life,
// also two in the same frame; one that stays in touch costs nothing more.
TEST(DamageTest, ObstaclesInTheWayCostALifeEach) {
    for (const int obstacles : {1, 2}) {
        SCOPED_TRACE(std::to_string(obstacles) + " obstacles");
        PlaySceneFixture fx;
        fx.startRun();
        for (int i = 0; i < obstacles; ++i) {
            GameObject& saw = fx.engine().scene().instantiate(
                fx.object("Templates/saw"), fx.object("Player").position(), Quat::identity());
            saw.setName("saw");
        }
        fx.step();
        EXPECT_EQ(General::Lives, 3 - obstacles);
        EXPECT_EQ(fx.tint("hearts_3"), kBlack);
        EXPECT_FALSE(limbOn(fx, "Leg1"));
        fx.step(3);
        EXPECT_EQ(General::Lives, 3 - obstacles);
    }
}

// A touch that lets go and touches the same object again within the window is the same touch
// going on (a bounce); later, or another object, is a new one.
TEST(DamageTest, TouchingTheSameObjectAgainJustAfterLettingGoCostsNoMoreLife) {
    struct Case {
        int framesApart;
        int livesLost;
    };
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {10, 1}, {23, 1}, {25, 2}, {60, 2}}) {
        SCOPED_TRACE(std::to_string(c.framesApart) + " frames apart");
        PlaySceneFixture fx;
        fx.startRun();
        GameObject& saw = fx.engine().scene().createObject("saw");
        fx.player().onCollisionBegin2D(Collision2D{&saw});
        fx.step(5);
        fx.player().onCollisionEnd2D(Collision2D{&saw});
        fx.step(c.framesApart);
        fx.player().onCollisionBegin2D(Collision2D{&saw});
        EXPECT_EQ(General::Lives, 3 - c.livesLost);
    }

    // A bounce is forgiven once per letting go: the next touch after a long touch costs again.
    PlaySceneFixture fx;
    fx.startRun();
    GameObject& saw = fx.engine().scene().createObject("saw");
    GameObject& block = fx.engine().scene().createObject("block");
    fx.player().onCollisionBegin2D(Collision2D{&saw});
    fx.player().onCollisionEnd2D(Collision2D{&saw});
    fx.player().onCollisionBegin2D(Collision2D{&block});
    EXPECT_EQ(General::Lives, 1) << "another object costs its own life, even at once";
    fx.player().onCollisionBegin2D(Collision2D{&saw});
    EXPECT_EQ(General::Lives, 1);
    fx.step(40);
    fx.player().onCollisionBegin2D(Collision2D{&saw});
    EXPECT_EQ(General::Lives, 0);
    // Letting go of something harmless marks nothing.
    GameObject& coin = fx.engine().scene().createObject("coin");
    General::Lives = 3;
    fx.player().onCollisionEnd2D(Collision2D{&coin});
    fx.player().onCollisionBegin2D(Collision2D{&coin});
    EXPECT_EQ(General::Lives, 3);
}

// What the figure still rests on with another piece it has not left: "Player" touching it again
// is the same touch, until the last piece has let go for the window's length, and only for a
// moment after the touch that cost a life (a figure hooked on a hazard is hurt again). A lost
// limb is no longer the figure.
TEST(DamageTest, TouchingAgainWhatTheFigureStillRestsOnCostsNoMoreLife) {
    PlaySceneFixture fx;
    fx.startRun();
    GameObject& spikes = fx.engine().scene().createObject("spikes");
    auto* leg = fx.object("Leg2").getComponent<FigurePiece>();
    ASSERT_NE(leg, nullptr);
    auto touch = [&](GameObject& what) { fx.player().onCollisionBegin2D(Collision2D{&what}); };
    auto letGo = [&](GameObject& what) { fx.player().onCollisionEnd2D(Collision2D{&what}); };
    touch(spikes);
    ASSERT_EQ(General::Lives, 2);
    leg->onCollisionBegin2D(Collision2D{&spikes});
    letGo(spikes);
    fx.step(40);
    touch(spikes);
    EXPECT_EQ(General::Lives, 2) << "toppled over on the spikes it stands on";
    letGo(spikes);
    fx.step(10);
    leg->onCollisionEnd2D(Collision2D{&spikes});
    fx.step(15);
    touch(spikes);
    EXPECT_EQ(General::Lives, 2) << "the figure let go of them a moment ago";
    letGo(spikes);
    fx.step(25);
    touch(spikes);
    EXPECT_EQ(General::Lives, 1) << "the figure left them and came back";

    // Hooked on a saw: resting on it goes on costing, a while after each life it cost.
    GameObject& saw = fx.engine().scene().createObject("saw");
    General::Lives = 3;
    touch(saw);
    leg->onCollisionBegin2D(Collision2D{&saw});
    letGo(saw);
    fx.step(80);
    touch(saw);
    EXPECT_EQ(General::Lives, 3 - 1);
    letGo(saw);
    fx.step(100);
    touch(saw);
    EXPECT_EQ(General::Lives, 3 - 2);

    // The first hit took "Leg1" off: what it lies on, the figure no longer rests on.
    GameObject& block = fx.engine().scene().createObject("block");
    General::Lives = 3;
    fx.object("Leg1").getComponent<FigurePiece>()->onCollisionBegin2D(Collision2D{&block});
    touch(block);
    letGo(block);
    fx.step(40);
    touch(block);
    EXPECT_EQ(General::Lives, 1);
}

// However long the press before it, a fall onto the spiked floor is one meeting: landing on its
// feet and toppling over costs one life (lying on the spikes costs the next only after the
// resting time).
TEST(DamageTest, AFallOntoTheFloorCostsOneLifeAfterAnyPress) {
    const int resting = static_cast<int>(PlayerScript::kRestingSeconds * 60);
    for (int held = 1; held <= 40; ++held) {
        SCOPED_TRACE("held " + std::to_string(held) + " frames");
        PlaySceneFixture fx;
        fx.startRun();
        fx.step(held);
        fx.release();
        ASSERT_TRUE(fx.stepUntil([] { return General::Lives < 3; }, 5 * 60));
        fx.step(resting - 5);
        EXPECT_EQ(General::Lives, 2);
    }
}

// Lying or crawling on the spikes goes on hurting, whichever piece lies on them: after a fall,
// taps drag the figure along the spiked floor without lifting it off for long, and the last two
// hearts go within two resting times of the first.
TEST(DamageTest, CrawlingOnTheSpikedFloorGoesOnCostingLives) {
    struct Case {
        int period;
        int held;
    };
    const int resting = static_cast<int>(PlayerScript::kRestingSeconds * 60);
    for (const Case& c : std::vector<Case>{{1000, 0}, {30, 5}, {90, 45}}) {
        SCOPED_TRACE("a tap of " + std::to_string(c.held) + " frames every " +
                     std::to_string(c.period));
        PlaySceneFixture fx;
        fx.startRun();
        fx.step(5);
        fx.release();
        ASSERT_TRUE(fx.stepUntil([] { return General::Lives < 3; }, 5 * 60));
        for (int frame = 0; frame < 2 * resting + 20 && !General::GameOver; ++frame) {
            if (c.held > 0 && frame % c.period == 0) fx.press();
            if (c.held > 0 && frame % c.period == c.held) fx.release();
            fx.step();
        }
        EXPECT_LE(General::Lives, 0);
        EXPECT_TRUE(General::GameOver);
    }
}

// Through the physics: a hazard under or in the way of the figure, met once, costs one life
// however the ragdoll bounces against it; a short press and a fall onto the spiked floor costs
// one within a few seconds, and no piece sinks into the floor.
TEST(DamageTest, OneMeetingCostsOneLife) {
    struct Case {
        const char* hazard;
        Vec3 at;
        bool holdTheRope;
    };
    for (const Case& c : std::vector<Case>{{"saw", {0.1f, -2.5f, 0}, false},
                                           {"block", {-0.3f, -2.5f, 0}, false},
                                           {"spikes", {0.2f, -2.5f, 0}, false},
                                           {"saw", {3.2f, -1.4f, 0}, true},
                                           {"block", {3.6f, -0.9f, 0}, true},
                                           {"spikes", {2.6f, -0.6f, 0}, true}}) {
        SCOPED_TRACE(std::string(c.hazard) + (c.holdTheRope ? " swung into" : " fallen onto"));
        PlaySceneFixture fx;
        fx.startRun();
        GameObject& hazard = fx.engine().scene().instantiate(
            fx.object(std::string("Templates/") + c.hazard), c.at, Quat::identity());
        hazard.setName(c.hazard);
        if (!c.holdTheRope) fx.release();
        // Until the figure comes near the floor, or a moment before staying on the hazard
        // costs again.
        int sinceHit = 0;
        for (int frame = 0; frame < 180 && fx.object("Player").position().y > -3.3f &&
                            sinceHit < static_cast<int>(PlayerScript::kRestingSeconds * 60) - 5;
             ++frame) {
            fx.step();
            if (General::Lives < 3) ++sinceHit;
        }
        EXPECT_EQ(General::Lives, 2);
    }
}

TEST(DamageTest, AFallOntoTheSpikedFloorCostsALifeAndNoPieceSinksIn) {
    PlaySceneFixture fx;
    fx.startRun();
    fx.step(5);
    fx.release();
    float lowest = 0;
    int frames = 0;
    for (; frames < 5 * 60 && General::Lives == 3; ++frames) {
        fx.step();
        for (const char* piece : {"Head", "Body", "Player", "Arm2", "Leg1", "Leg2"})
            lowest = std::min(lowest, fx.object(piece).position().y);
    }
    EXPECT_EQ(General::Lives, 2);
    fx.step(60);
    EXPECT_EQ(General::Lives, 2) << "lying on the spikes is one touch going on";
    for (const char* piece : {"Head", "Body", "Player", "Arm2", "Leg1", "Leg2"})
        lowest = std::min(lowest, fx.object(piece).position().y);
    // The floor's top is at -5.2: a piece's centre lies at least a few centimetres above it.
    EXPECT_GT(lowest, -5.2f);
}

}  // namespace
}  // namespace tolvaro::test

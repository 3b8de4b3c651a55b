#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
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

}  // namespace
}  // namespace tolvaro::test

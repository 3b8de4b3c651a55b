/*
 * Hands scene objects to the `Objects` component's trigger handler and checks what a coin, a
 * potion or an asteroid does to the counters in `General`, the HUD and the pickup itself. The kind
 * of pickup follows from the object's name. Two tests place a copy on the ragdoll instead and let
 * physics find the contact. Counters are global, so tests that need a certain balance or number of
 * lives set it after `startRun`.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "gameplay/objects.hpp"
#include "gameplay/play_scene_fixture.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/particle_system.hpp"
#include "state/general.hpp"

namespace tolvaro::test {
namespace {

// Written just as the fixture's `tint` formats a colour, with upper-case digits and alpha last,
// because the two are compared as text.
constexpr const char* kWhite = "#FFFFFFFF";
constexpr const char* kBlack = "#000000FF";

// A pickup as the terrain places them: an object named after its template, with `Objects`.
GameObject& pickup(PlaySceneFixture& fx, const std::string& name) {
    GameObject& o = fx.engine().scene().createObject(name);
    o.addComponent<Objects>();
    return o;
}

// Leaving is never simulated, so the same pickup can be entered several times in a row, as the
// asteroid test does.
void enter(PlaySceneFixture& fx, GameObject& pickup, const std::string& entering) {
    pickup.getComponent<Objects>()->onTriggerEnter2D(fx.object(entering));
}

float injury(PlaySceneFixture& fx) {
    return fx.object("ParticleInjure").getComponent<ParticleSystem>()->rateOverTime;
}

TEST(PickupsTest, ACoinCountsTowardsTheRunningTotalOnTheLabel) {
    PlaySceneFixture fx;
    fx.startRun();
    // The label shows the banked total plus the coins of this run: 120 + 5 = 125. The total itself
    // must stay at 120 while the run is on.
    General::TotalCoinsCollected = 120;
    General::CurrentCoinsCollected = 4;
    // Counted beforehand so that the check asks for exactly one more burst, whatever the scene
    // already holds.
    const std::size_t bursts = fx.engine().scene().findAll("ParticleCoins(Clone)").size();
    GameObject& coin = pickup(fx, "coin");
    enter(fx, coin, "Head");
    EXPECT_EQ(General::CurrentCoinsCollected, 5);
    EXPECT_EQ(General::TotalCoinsCollected, 120);
    EXPECT_EQ(fx.text("textGameCoins"), "125");
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(fx.engine().scene().findAll("ParticleCoins(Clone)").size(), bursts + 1);
    fx.step(12);  // the icon beside the label pulses and comes back to rest
    EXPECT_GT(fx.object("coinGame").localScale().x, 15);
    fx.step(30);
    EXPECT_NEAR(fx.object("coinGame").localScale().x, 15, 1e-3f);
}

// Both counters sit at the largest int, so one more coin and the sum for the label would each
// overflow. Both have to stop at the top of the range instead of wrapping to a negative number.
TEST(PickupsTest, ACoinOnAFullBalanceShowsTheTopOfTheRange) {
    PlaySceneFixture fx;
    fx.startRun();
    General::TotalCoinsCollected = std::numeric_limits<int>::max();
    General::CurrentCoinsCollected = std::numeric_limits<int>::max();
    enter(fx, pickup(fx, "coin"), "Head");
    EXPECT_EQ(General::CurrentCoinsCollected, std::numeric_limits<int>::max());
    EXPECT_EQ(fx.text("textGameCoins"), std::to_string(std::numeric_limits<int>::max()));
}

TEST(PickupsTest, OnlyThePlayerHeadAndBodyCollect) {
    struct Case {
        const char* entering;
        bool collects;
    };
    PlaySceneFixture fx;
    fx.startRun();
    // The run goes on through all cases, so this count rises with the three collectors to 3 and
    // must then stay there for the limbs and the hand.
    int collected = 0;
    for (const Case& c : std::vector<Case>{{"Player", true},
                                           {"Head", true},
                                           {"Body", true},
                                           {"Leg1", false},
                                           {"Leg2", false},
                                           {"Arm2", false},
                                           {"hand", false}}) {
        SCOPED_TRACE(c.entering);
        GameObject& coin = pickup(fx, "coin");
        enter(fx, coin, c.entering);
        if (c.collects) ++collected;
        EXPECT_EQ(General::CurrentCoinsCollected, collected);
        EXPECT_EQ(coin.activeSelf(), !c.collects);
    }
}

TEST(PickupsTest, APlacedCoinIsTakenWhenTheRagdollSwingsThroughIt) {
    PlaySceneFixture fx;
    fx.startRun();
    GameObject& placed = fx.engine().scene().instantiate(
        fx.object("Templates/coin"), fx.object("Body").position(), Quat::identity());
    // A copy gets a name of its own, ending in "(Clone)" as the coin bursts show, so it is renamed
    // to what the pickup code goes by.
    placed.setName("coin");
    ASSERT_TRUE(fx.stepUntil([&] { return !placed.activeSelf(); }, 10));
    EXPECT_EQ(General::CurrentCoinsCollected, 1);
}

// Also a ragdoll that has lain still on the floor for a while: its bodies never fall asleep.
TEST(PickupsTest, AnAsteroidFallingOntoTheRagdollHurts) {
    PlaySceneFixture fx;
    fx.startRun();
    // Swinging on the rope, clear of the spiked floor.
    fx.step(30);
    ASSERT_EQ(General::Lives, 3);
    GameObject& rock = fx.engine().scene().instantiate(
        fx.object("Canvas/Asteroid"), fx.object("Body").position(), Quat::identity());
    rock.setName("Asteroid");
    rock.setLocalScale({0.5f, 0.5f, 1});
    fx.step();
    // Any loss will do, since several pieces that count can touch the rock in the same frame and
    // each takes a life.
    EXPECT_LT(General::Lives, 3);
    EXPECT_EQ(fx.tint("hearts_3"), kBlack);
}

TEST(PickupsTest, APotionGivesBackOneLifeUpToThree) {
    struct Case {
        int livesBefore;
        int livesAfter;
        const char* whitened;  // the heart given back, or none
        float injuryBefore;
        float injuryAfter;
    };
    // A potion is used up even at full lives. Going from 2 to 3 also stops the injury particles,
    // whereas from 1 to 2 their rate of 4 stays as it is.
    for (const Case& c : std::vector<Case>{
             {3, 3, nullptr, 0, 0}, {2, 3, "hearts_3", 2, 0}, {1, 2, "hearts_2", 4, 4}}) {
        SCOPED_TRACE("lives " + std::to_string(c.livesBefore));
        PlaySceneFixture fx;
        fx.startRun();
        General::Lives = c.livesBefore;
        // Setting the lives directly leaves the HUD alone, so the lost hearts are blackened by
        // hand. With 1 life these are hearts 2 and 3.
        for (int heart = c.livesBefore + 1; heart <= 3; ++heart)
            fx.setTint("hearts_" + std::to_string(heart), Color::black());
        fx.object("ParticleInjure").getComponent<ParticleSystem>()->setEmissionRate(c.injuryBefore);
        GameObject& potion = pickup(fx, "potion_heart");
        enter(fx, potion, "Body");
        EXPECT_FALSE(potion.activeSelf());
        EXPECT_EQ(General::Lives, c.livesAfter);
        EXPECT_EQ(injury(fx), c.injuryAfter);
        for (int heart = 1; heart <= 3; ++heart) {
            const std::string name = "hearts_" + std::to_string(heart);
            EXPECT_EQ(fx.tint(name), heart <= c.livesAfter ? kWhite : kBlack) << name;
        }
        fx.step(15);  // a given-back heart is still growing after 0.25 s; the rest stay at 5
        for (int heart = 1; heart <= 3; ++heart) {
            const std::string name = "hearts_" + std::to_string(heart);
            // The null check has to come first, because comparing a string with a null pointer is
            // undefined.
            const bool pulsing = c.whitened && name == c.whitened;
            // Checked in both directions: the heart given back must have grown past 5.5 and the
            // others must not have.
            EXPECT_EQ(fx.object(name).localScale().x > 5.5f, pulsing) << name;
        }
    }
}

TEST(PickupsTest, AnAsteroidHurtsEveryTimeAndEndsTheRunOnce) {
    PlaySceneFixture fx;
    fx.startRun();
    GameObject& rock = pickup(fx, "Asteroid");
    enter(fx, rock, "Player");
    // A leg does not count, so two entries cost one life and 2 remain.
    enter(fx, rock, "Leg1");
    EXPECT_EQ(General::Lives, 2);
    EXPECT_EQ(fx.tint("hearts_3"), kBlack);
    enter(fx, rock, "Body");
    EXPECT_EQ(fx.tint("hearts_2"), kBlack);
    EXPECT_FALSE(General::GameOver);
    enter(fx, rock, "Head");
    EXPECT_EQ(General::Lives, 0);
    EXPECT_EQ(fx.tint("hearts_1"), kBlack);
    EXPECT_TRUE(General::GameOver);
    // Unlike a coin or potion, the rock stays active after a hit and can hurt again.
    EXPECT_TRUE(rock.activeSelf());
    enter(fx, rock, "Body");
    fx.step(3);
    EXPECT_EQ(General::Lives, 0);
    // A hit after the end neither takes the lives below 0 nor ends the run a second time, so the
    // score was updated once.
    EXPECT_EQ(fx.log().count("Update Score"), 1);

    // Out of lives while a run is still on: no heart changes, but the run ends.
    General::GameOver = false;
    fx.setTint("hearts_1", Color::white());
    enter(fx, rock, "Body");
    fx.step(3);
    EXPECT_TRUE(General::GameOver);
    EXPECT_EQ(fx.tint("hearts_1"), kWhite);
    EXPECT_EQ(fx.log().count("Update Score"), 2);
}

}  // namespace
}  // namespace tolvaro::test

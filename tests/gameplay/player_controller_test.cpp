/*
 * Checks how a run ends and how the next one is made ready, on the real "Main" scene stepped frame
 * by frame. The remark test calls PlayerScript::comment() directly; the others start a run through
 * the fixture and then drive the shake, the ragdoll reset or a fall out of the level. They meet
 * the game through the static fields of General, such as Lives, LastScore and HoldToStart. A test
 * sets these after startRun(), because starting a run goes through a reset of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/player_script.hpp"
#include "gameplay/ragdoll_reset.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/distance_joint_2d.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/particle_system.hpp"
#include "state/general.hpp"

namespace tolvaro::test {
namespace {

// The remarks a finished run can get, in the order of the draw from 0 to 12; in the two upper
// bands the sixth remark stands for draws 5 to 12.
std::vector<std::string> remarks(int lastScore) {
    // A negative score keeps its sign in the text, so -3 gives "-3 mts.? ...". The tests compare
    // whole strings, so spelling and the blank before "mts." count.
    const std::string n = std::to_string(lastScore);
    // Thirteen remarks, one for each draw from 0 to 12. Negative scores land here as well, since
    // there is no lower bound.
    if (lastScore < 50)
        return {n + " mts.? You need more practice.",
                n + " mts. its ok, but you can do it better.",
                "I can do " + n + " mts. with my eyes closed",
                n + "mts. Not bad for a beginner",
                n + "mts.? The idea is to survive not to die.",
                "That really hurts",
                "OUCH!!! Are you ok?",
                "Let me call an Ambulance.",
                "This is for professionals",
                "Have you heard of survival of the fittest",
                "You have to FOCUS",
                "Relax and you'll get futher.",
                "You'r almost there."};
    // Six remarks, so the last index is 5. A score of 50 is the first in this band and 99 the
    // last.
    if (lastScore < 100)
        return {"You da boss!",
                "You're the best",
                "You'll get all sassy with me!",
                "Celebrate, you Rock!",
                "Let me call my mom, a Rockstar is here!",
                n + " mts.? I think that you can do more than 100 mts."};
    return {"WOW " + n + " mts.",
            "Excellent Score",
            "You can do a personal Best Score Today",
            "Great Swing Control!!!",
            n + " mts.? AMAZING",
            n + " mts.? YOU SHOULD CHECK THE LEADERBOARD"};
}

// Goes through 8 scores with 13 draws each. The scores sit on both sides of the band edges (49 and
// 50, 99 and 100), with a negative, a zero and a very large one beside them.
TEST(PlayerControllerTest, EveryDrawOfEveryBandGivesItsExactRemark) {
    for (int score : {-3, 0, 7, 49, 50, 99, 100, 40000}) {
        const std::vector<std::string> expected = remarks(score);
        for (int a = 0; a <= 12; ++a) {
            // Clamps the draw to the last remark of the band: for score 50, draw 9 gives min(9, 5)
            // = 5, while for score 7 it stays 9. The template argument is spelled out because `a`
            // is an int and size() is not.
            const std::size_t row = std::min<std::size_t>(a, expected.size() - 1);
            EXPECT_EQ(PlayerScript::comment(score, a), expected[row])
                << "score " << score << ", draw " << a;
        }
    }
    // Written-out texts, so that these two checks do not depend on how remarks() builds its
    // strings.
    EXPECT_EQ(PlayerScript::comment(7, 3), "7mts. Not bad for a beginner");
    EXPECT_EQ(PlayerScript::comment(-3, 0), "-3 mts.? You need more practice.");
}

// Compares exactly, without a tolerance: it is meant for positions that are assigned outright, and
// for telling whether the camera has moved at all.
bool sameSpot(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The shake runs 16 frames; the 17th brings back the camera, slides the panel in and lets the
// commentator drop in with a remark from the band of the last score.
TEST(PlayerControllerTest, ThePanelAndTheRemarkComeOnTheSeventeenthFrameAfterTheShake) {
    struct Case {
        int lastScore;
        int shakeAgainAfter;  // frames; 0 for a single shake
    };
    // The scores cover the three bands and a negative value. The last case calls DoShake() again 8
    // frames into the first shake.
    for (const Case& c : std::vector<Case>{{49, 0}, {50, 0}, {100, 0}, {-3, 0}, {7, 8}}) {
        SCOPED_TRACE("last score " + std::to_string(c.lastScore));
        PlaySceneFixture fx;
        fx.startRun();
        General::LastScore = c.lastScore;
        // Emptied first, so that a remark arriving before the seventeenth frame would show up in
        // the check after the loop.
        fx.setText("CharacterDaemon/Dialog/character_name", "");
        GameObject* camera = fx.find("Main Camera");
        GameObject& panel = fx.object("GameOver");
        ASSERT_EQ(panel.localPosition().y, 500);
        fx.player().DoShake();
        if (c.shakeAgainAfter > 0) {
            fx.step(c.shakeAgainAfter);
            const Vec3 shaken = camera->position();
            fx.player().DoShake();
            // A second shake takes the camera's present, already displaced position as the one to
            // return to. The 16 frames are then counted from this second call.
            EXPECT_TRUE(sameSpot(General::OriginalPos, shaken));
        }
        // Copied after the last DoShake(), because a repeated shake changes it. The camera is
        // compared with this copy in the frames that follow.
        const Vec3 original = General::OriginalPos;
        // Holds after a repeated shake too: the intensity starts again from its full value.
        EXPECT_EQ(General::ShakeIntensity, 0.3f);
        for (int frame = 1; frame <= 16; ++frame) {
            fx.step();
            ASSERT_TRUE(General::Shaking) << "frame " << frame;
            // The last shake frame moves by about 3e-8: too little to see.
            if (frame < 16) {
                EXPECT_FALSE(sameSpot(camera->position(), original)) << frame;
            }
            EXPECT_EQ(panel.localPosition().y, 500) << "frame " << frame;
        }
        EXPECT_EQ(fx.text("CharacterDaemon/Dialog/character_name"), "");
        fx.step();
        EXPECT_FALSE(General::Shaking);
        EXPECT_TRUE(sameSpot(camera->position(), original));
        // The slide has begun in the same frame that put the camera back; its end is checked
        // further down.
        EXPECT_LT(panel.localPosition().y, 500);
        const std::vector<std::string> band = remarks(c.lastScore);
        const std::string remark = fx.text("CharacterDaemon/Dialog/character_name");
        // The test does not fix the draw, so any remark from the right band will do.
        EXPECT_NE(std::find(band.begin(), band.end(), remark), band.end()) << remark;

        // Long enough for both movements to finish: the panel rests at the centre and the
        // commentator at -120.
        fx.step(45);
        EXPECT_NEAR(panel.localPosition().x, 0, 1e-3f);
        EXPECT_NEAR(panel.localPosition().y, 0, 1e-3f);
        EXPECT_NEAR(fx.object("CharacterDaemon").localPosition().y, -120, 1e-3f);
        EXPECT_EQ(fx.object("CharacterDaemon").getComponent<Animator>()->currentState(),
                  "Animation_Intro");
    }
}

// Spoils what the reset has to restore, resets at x = 120, and then resets once more with no hit
// effects in the scene.
TEST(PlayerControllerTest, TheResetBringsBackLimbsAndHeartsAndFreezesTheRagdoll) {
    PlaySceneFixture fx;
    fx.startRun();
    fx.collideWith("saw");
    fx.collideWith("saw");
    fx.step(30);
    // Two of the three lives are gone, one for each collision, and each collision has also left
    // one hit effect.
    ASSERT_EQ(General::Lives, 1);
    const std::size_t effects = fx.engine().scene().findAll("ParticleHit(Clone)").size();
    ASSERT_EQ(effects, 2u);
    // Shrunk to nothing, so that the later check for a scale of 30 can pass only if the reset
    // restored it.
    fx.object("hand").setLocalScale({0, 0, 0});
    // The figure fell on its side and the head still spins.
    fx.object("Head").setRotation(Quat::eulerZ(80));
    fx.object("Head").getComponent<RigidBody2D>()->setAngularVelocity(3);

    // The second argument is the x at which the head is placed: 120 puts it at (120, 2, 0).
    RagdollReset::resetRagdoll(fx.ctx(), 120);
    EXPECT_EQ(General::Lives, 3);
    EXPECT_TRUE(General::HoldToStart);
    for (const char* heart : {"hearts_1", "hearts_2", "hearts_3"})
        EXPECT_EQ(fx.tint(heart), "#FFFFFFFF") << heart;
    EXPECT_EQ(fx.object("ParticleInjure").getComponent<ParticleSystem>()->rateOverTime, 0);
    EXPECT_TRUE(sameSpot(fx.object("Head").position(), {120, 2, 0}));
    // This object goes to a fixed place that does not depend on the x passed in.
    EXPECT_TRUE(sameSpot(fx.object("Karnwell").position(), {-45.7f, -4.8f, 0}));
    struct Limb {
        const char* name;
        Vec3 at;
    };
    // These are positions relative to the parent, so they stay the same wherever the head is put.
    // Both legs share one position.
    for (const Limb& limb : {Limb{"Leg1", {0, -2.54f, 0.24999f}},
                             Limb{"Leg2", {0, -2.54f, 0.24999f}}, Limb{"Arm2", {0, -1.2f, 0.4f}}}) {
        GameObject& o = fx.object(limb.name);
        EXPECT_TRUE(o.getComponent<HingeJoint2D>()->enabled()) << limb.name;
        EXPECT_TRUE(sameSpot(o.localPosition(), limb.at)) << limb.name;
    }
    for (const char* piece : {"Head", "Leg1", "Leg2", "Arm2", "Body", "Player"})
        EXPECT_EQ(fx.object(piece).localRotation().zAngleDegrees(), 0) << piece;
    EXPECT_TRUE(sameSpot(fx.object("hand").localScale(), {30, 30, 30}));
    // The bodies must be at rest as well as switched off, or leftover motion such as the head's
    // spin of 3 could carry over into the next run.
    for (const char* piece : {"Head", "Leg1", "Leg2", "Arm2", "Body", "Player"}) {
        auto* body = fx.object(piece).getComponent<RigidBody2D>();
        EXPECT_FALSE(body->simulated()) << piece;
        EXPECT_EQ(body->velocity().x, 0) << piece;
        EXPECT_EQ(body->velocity().y, 0) << piece;
        EXPECT_EQ(body->angularVelocity(), 0) << piece;
    }
    fx.step();
    // A reset removes one hit effect, not the whole set: of the two, one is left after the next
    // frame.
    EXPECT_EQ(fx.engine().scene().findAll("ParticleHit(Clone)").size(), effects - 1);

    // Without a hit effect left the reset goes on to the end.
    for (GameObject* copy : fx.engine().scene().findAll("ParticleHit(Clone)"))
        fx.engine().scene().destroyImmediate(*copy);
    // Lives and hand are spoiled again, since the first reset has already put them right and would
    // hide a reset that stopped halfway.
    General::Lives = 1;
    fx.object("hand").setLocalScale({0, 0, 0});
    RagdollReset::resetRagdoll(fx.ctx(), 0);
    EXPECT_EQ(General::Lives, 3);
    EXPECT_TRUE(sameSpot(fx.object("hand").localScale(), {30, 30, 30}));
    EXPECT_FALSE(fx.object("Player").getComponent<RigidBody2D>()->simulated());
}

// Brackets the height of -20 from both sides, then checks that the reloaded level can be played at
// once.
TEST(PlayerControllerTest, FallingOutBelowTheLevelReloadsItWithThreeLivesReadyToStart) {
    PlaySceneFixture fx;
    fx.startRun();
    fx.release();  // no rope to hold it up
    fx.step();
    // Set to 0 so that the 3 found afterwards must come from the reload.
    General::Lives = 0;
    // The scene does not contain this object by itself, so its disappearance shows that the scene
    // was loaded anew.
    GameObject& marker = fx.engine().scene().createObject("marker");
    // The whole ragdoll hangs from "Head": move it so that "Player" is just above -20, then
    // just below.
    GameObject& head = fx.object("Head");
    // Both references belong to the scene before the reload. They must not be used after it, which
    // is why the last check looks "Player" up again.
    GameObject& player = fx.object("Player");
    // Shifts the head by the height the player still lacks. With the head at 2 and the player at
    // 1, a target of -19.9 moves the head to 2 + (-19.9 - 1) = -18.9 and takes the player along to
    // -19.9. The frame stepped afterwards lets the game notice the height.
    auto putPlayerAt = [&](float y) {
        const Vec3 h = head.position();
        head.setPosition({h.x, h.y + (y - player.position().y), 0});
        fx.step();
    };
    putPlayerAt(-19.9f);
    EXPECT_EQ(fx.find("marker"), &marker);
    putPlayerAt(-20.1f);
    EXPECT_EQ(fx.find("marker"), nullptr);  // a fresh "Main"
    EXPECT_EQ(fx.ctx().activeSceneName(), "Main");
    EXPECT_EQ(General::Lives, 3);
    EXPECT_TRUE(General::HoldToStart);
    fx.step();
    // The start panel is up, yet the first press beside it starts the run and hangs the rope.
    ASSERT_TRUE(General::GameOver);
    // A single press has to clear both HoldToStart and GameOver, without a tap on PLAY first.
    fx.engine().inject({InputEvent::Type::PointerDown, {0.2f, 0.5f}, {}});
    fx.step();
    EXPECT_FALSE(General::HoldToStart);
    EXPECT_FALSE(General::GameOver);
    EXPECT_TRUE(fx.object("Player").getComponent<DistanceJoint2D>()->enabled());
}

}  // namespace
}  // namespace tolvaro::test

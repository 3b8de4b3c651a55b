/*
 * Drives whole play scenes through PlaySceneFixture to check what a start makes of saved values:
 * the rating prompt, the best score and the game over held at a fresh entry. Sessions follow one
 * another on the same temporary directory, so what one fixture saved is what the next one, or a
 * SavedPreferences opened on the directory, reads back. The services are set up by a JSON string
 * given to the fixture. The last test sets the statics in General before it loads "Main", because
 * they outlive the scene that is replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/saved_preferences.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/services/local_rate_dialog.hpp"
#include "platform/services/services.hpp"
#include "state/general.hpp"

namespace tolvaro::test {
namespace {

// The cast is to a reference, so another kind of dialog throws std::bad_cast here instead of
// giving a null pointer.
LocalRateDialog& rateDialog(AppFixture& fx) {
    return dynamic_cast<LocalRateDialog&>(fx.app().services().rateDialog());
}

// For "remind" this builds {"rate": {"answer": "remind"}}. The answer is pasted in unescaped, so
// it must hold no quotes.
std::string rateAnswer(const std::string& answer) {
    return withEveryService(R"({"rate": {"answer": ")" + answer + R"("}})");
}

TEST(MainMenuTest, TheFirstPlayStartCreatesTheRateFlagQuietlyAndTheNextOneAsks) {
    const std::string dir = makeTempDir();
    {
        // The block ends this session before its directory is read and before the second fixture
        // opens it.
        PlaySceneFixture first(rateAnswer("none"), 1, dir);
        first.step(5);
        EXPECT_EQ(rateDialog(first).showCount(), 0);
    }
    // The first start leaves the flag at 0, the value with which a later start asks; 1 is the
    // value that stops the asking.
    EXPECT_EQ(SavedPreferences(dir).get("RateMyAppTolvaro"), 0);

    PlaySceneFixture next(rateAnswer("none"), 1, dir);
    next.step(5);
    ASSERT_EQ(rateDialog(next).showCount(), 1);
    const RatePrompt& prompt = rateDialog(next).lastPrompt();
    EXPECT_EQ(prompt.title, "Review Tolvaro");
    EXPECT_EQ(prompt.message,
              "It would be Awesome if you Review us!! Just a simple review will help us a LOT!.. "
              "Thank you so much.");
    EXPECT_EQ(prompt.rateLabel, "Rate Us");
    EXPECT_EQ(prompt.declineLabel, "No, Thanks");
    EXPECT_EQ(prompt.remindLabel, "Later");
}

TEST(MainMenuTest, OnlyRatingOrDecliningStopsThePrompt) {
    struct Case {
        const char* answer;
        const char* line;
        int flag;
        bool askedAgain;
    };
    for (const Case& c : std::vector<Case>{{"remind", "remind me later", 0, true},
                                           {"dismiss", "rate us dialog dismissed :(", 0, true},
                                           {"decline", "rate us declined", 1, false},
                                           {"rate", "rate us!!!", 1, false}}) {
        SCOPED_TRACE(c.answer);
        const std::string dir = makeTempDir();
        // Without this flag the first start would only create it quietly, and there would be no
        // prompt to answer.
        SavedPreferences(dir).set("RateMyAppTolvaro", 0);
        {
            PlaySceneFixture fx(rateAnswer(c.answer), 1, dir);
            ASSERT_TRUE(fx.stepUntil([&] { return fx.logged(c.line); }, 30));
        }
        EXPECT_EQ(SavedPreferences(dir).get("RateMyAppTolvaro"), c.flag);
        // The later dialog answers "none", so only the saved flag decides whether it shows: 0
        // gives one showing, 1 gives none.
        PlaySceneFixture later(rateAnswer("none"), 1, dir);
        later.step(5);
        EXPECT_EQ(rateDialog(later).showCount(), c.askedAgain ? 1 : 0);
    }
}

TEST(MainMenuTest, TheLocalPlayersLeaderboardEntryReplacesTheSavedBestOnceSignedIn) {
    // The local board never reports less than the saved best: a kill between the two saves of
    // a game over, or a lost services file, must not lower what the player earned.
    struct Case {
        bool signedIn;
        bool signInSucceeds;
        const char* entry;  // the local player's entry on the board
        int best;
    };
    // An entry of 120 beats the saved 77 as soon as a sign-in has worked, now or earlier. A failed
    // sign-in leaves 77, and so does an entry of 40, because the higher of the two wins.
    for (const Case& c : std::vector<Case>{{true, true, "120", 120},
                                           {false, true, "120", 120},
                                           {false, false, "120", 77},
                                           {true, true, "40", 77}}) {
        SCOPED_TRACE(std::string("signed in ") + (c.signedIn ? "already" : "not yet") +
                     (c.signInSucceeds ? ", sign-in works" : ", sign-in fails") + ", entry " +
                     c.entry);
        const std::string dir = makeTempDir();
        SavedPreferences(dir).set("HighScore", 77);
        const std::string config =
            std::string(R"({"gameServices": {"localUserId": "me", "signedIn": )") +
            (c.signedIn ? "true" : "false") + R"(, "signInSucceeds": )" +
            (c.signInSucceeds ? "true" : "false") +
            R"(, "leaderboard": [{"userId": "other", "value": "900"},)" +
            R"({"userId": "me", "value": ")" + c.entry + R"("}]}})";
        PlaySceneFixture fx(config, 1, dir);
        fx.step();
        EXPECT_EQ(fx.text("textHighScoreValue"), "77");  // the saved best shows first
        fx.step(5);
        EXPECT_EQ(General::HighScore, c.best);
        // Even where General::HighScore has risen to 120, the saved value is still 77 at this
        // point.
        EXPECT_EQ(SavedPreferences(dir).get("HighScore"), 77);
    }
}

TEST(MainMenuTest, AFreshEntryHoldsTheGameOverOnceAndFreezesTheRagdoll) {
    for (const bool startingGame : {true, false}) {
        SCOPED_TRACE(startingGame ? "fresh entry" : "no fresh entry");
        PlaySceneFixture fx;
        fx.step();
        // After a long run the player controller leaves the panel alone.
        General::LastScore = 150;
        General::StartingGame = startingGame;
        // Puts the panel in view before the load, so the 500 checked below cannot be a leftover
        // from this scene.
        fx.object("GameOver").setLocalPosition({0, 0, 0});
        fx.ctx().loadScene("Main");
        fx.step(2);  // the load at the end of one frame, the start steps in the next
        EXPECT_FALSE(General::StartingGame);
        // The load uses up StartingGame in both passes, but only the pass that had set it ends
        // with GameOver true.
        EXPECT_EQ(General::GameOver, startingGame);
        EXPECT_EQ(fx.object("GameOver").localPosition().y, 500);
        const Vec3 head = fx.object("Head").position();
        EXPECT_EQ(head.x, 0);
        EXPECT_EQ(head.y, 2);
        // With the simulation off no piece falls or swings, which is why the head can be compared
        // with exactly (0, 2).
        for (const char* piece : {"Head", "Leg1", "Leg2", "Arm2", "Body", "Player"})
            EXPECT_FALSE(fx.object(piece).getComponent<RigidBody2D>()->simulated()) << piece;
    }
}

}  // namespace
}  // namespace tolvaro::test

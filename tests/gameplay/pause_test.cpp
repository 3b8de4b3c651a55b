/*
 * Pauses, resumes and leaves runs through injected input events and button clicks, and checks the
 * outcome in the engine's paused flag, the panels, the scene name and the saved preferences. Most
 * tests first start a run, since pausing works only within one. Whether a paused run really stands
 * still is judged by comparing text snapshots of the game state. Saved values are read back from
 * the data directory rather than from the running game's own state.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/state_dump.hpp"
#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/saved_preferences.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/json_value.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/engine/engine.hpp"
#include "state/general.hpp"
#include "state/saved_keys.hpp"

namespace tolvaro::test {
namespace {

// Injecting only hands over the event; the frame that follows lets the game act on it before the
// caller looks.
void key(AppFixture& fx, InputEvent::Type type) {
    fx.engine().inject({type, {}, {}});
    fx.step();
}

// What a player could see or a save could hold, without the frame count.
std::string snapshot(PlaySceneFixture& fx) {
    // The frame count is dropped because it goes on while the game is paused. Clock time and the
    // number of tweens are put in on purpose, so a pause that let either of them change would
    // show.
    nlohmann::json all = valueToJson(fx.app().dump());
    all.erase("frames");
    for (const char* name : {"Player", "Head", "Leg1", "Main Camera", "hand", "GameOver",
                             "textScore", "background_layer", "ParticleInjure", "Roof"})
        all["objects"][name] = valueToJson(describeObject(fx.find(name), fx.app().registry()));
    all["tweens"] = fx.engine().tweens().count();
    all["time"] = fx.engine().clock().time;
    return all.dump();
}

// Asks for the whole hierarchy, so a panel that is switched on under a hidden parent counts as not
// shown.
bool pausePanelShown(PlaySceneFixture& fx) {
    return fx.object("PausePanel").activeInHierarchy();
}

TEST(PauseTest, NothingOfAPausedRunMovesAndItGoesOnWhereItStood) {
    PlaySceneFixture fx;
    fx.startRun();
    fx.step(40);
    key(fx, InputEvent::Type::Pause);
    ASSERT_TRUE(fx.engine().paused());
    ASSERT_TRUE(pausePanelShown(fx));
    const std::string paused = snapshot(fx);
    fx.step(120);
    // Two seconds' worth of frames must leave the text identical, character for character.
    EXPECT_EQ(snapshot(fx), paused);

    key(fx, InputEvent::Type::Pause);  // P again goes on
    EXPECT_FALSE(fx.engine().paused());
    EXPECT_FALSE(pausePanelShown(fx));
    fx.step(10);
    // Guards the comparison above: if the snapshot held nothing that moves, it would be equal here
    // too and would prove nothing about the pause.
    EXPECT_NE(snapshot(fx), paused);
}

// Each way gets a fixture of its own, so a pause or a held button from one cannot carry over to
// the next.
TEST(PauseTest, EveryWayOfPausingOpensThePanelAndItsButtonsWorkFromTheKeys) {
    const struct {
        const char* how;
        std::function<void(PlaySceneFixture&)> pause;
    } ways[] = {
        {"P", [](PlaySceneFixture& fx) { key(fx, InputEvent::Type::Pause); }},
        {"escape", [](PlaySceneFixture& fx) { key(fx, InputEvent::Type::Back); }},
        {"the window out of sight",
         [](PlaySceneFixture& fx) { key(fx, InputEvent::Type::Suspend); }},
        {"the HUD's button", [](PlaySceneFixture& fx) { fx.click("pauseButton"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        PlaySceneFixture fx;
        fx.startRun();
        // `startRun` ends with the press still held. Letting go here makes the action key further
        // down a new press that can work the focused button.
        fx.release();
        fx.step(20);
        way.pause(fx);
        fx.step();
        ASSERT_TRUE(fx.engine().paused());
        ASSERT_TRUE(pausePanelShown(fx));
        // A second look away keeps it paused.
        key(fx, InputEvent::Type::Suspend);
        // Suspend only ever pauses, while P toggles. If it toggled as well, looking away from a
        // paused game would set it going again.
        EXPECT_TRUE(fx.engine().paused());
        // RESUME has the focus: the action key presses it.
        key(fx, InputEvent::Type::ActionDown);
        key(fx, InputEvent::Type::ActionUp);
        EXPECT_FALSE(fx.engine().paused());
        EXPECT_FALSE(pausePanelShown(fx));
        // The press that resumes must not cost the player the run.
        EXPECT_FALSE(General::GameOver);
    }
}

TEST(PauseTest, ThereIsNoPauseWithoutARun) {
    PlaySceneFixture fx;
    fx.step(2);  // the start panel
    EXPECT_FALSE(fx.object("pauseButton").activeInHierarchy());
    key(fx, InputEvent::Type::Pause);
    key(fx, InputEvent::Type::Suspend);
    EXPECT_FALSE(fx.engine().paused());
    // The steps of `startRun` are taken by hand from here on, to show that the HUD's button turns
    // up once a run is under way.
    fx.click("textStart");
    fx.step(40);
    fx.press();
    fx.step();
    EXPECT_TRUE(fx.object("pauseButton").activeInHierarchy());
}

// However a run is left, its 4 coins must move into the total and its score of 57 must become the
// high score, both in memory and on disk.
TEST(PauseTest, QuittingARunBanksItsCoinsAndKeepsANewBest) {
    const struct {
        const char* how;
        std::function<void(PlaySceneFixture&)> quit;
    } ways[] = {
        {"quit to title",
         [](PlaySceneFixture& fx) {
             key(fx, InputEvent::Type::Pause);
             fx.click("pauseQuit");
         }},
        {"escape twice",
         [](PlaySceneFixture& fx) {
             key(fx, InputEvent::Type::Back);
             // The first escape opens the pause panel and the second leaves the run from there.
             key(fx, InputEvent::Type::Back);
         }},
        {"the program ends", [](PlaySceneFixture& fx) { fx.engine().quitApplication(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        PlaySceneFixture fx;
        fx.startRun();
        fx.step(30);
        General::CurrentCoinsCollected = 4;
        fx.setText("textScore", "57");
        way.quit(fx);
        fx.step();
        EXPECT_EQ(General::TotalCoinsCollected, 4);
        // Zeroing the run's own coins is what makes a second leave harmless: the total gets 4 + 0
        // and stays 4.
        EXPECT_EQ(General::CurrentCoinsCollected, 0);
        EXPECT_EQ(General::HighScore, 57);
        // Opened after the run was left, so it shows what was written to the data directory.
        const SavedPreferences saved(fx.dataDir());
        EXPECT_EQ(saved.get(SavedKeys::TotalCoinsCollected), 4);
        EXPECT_EQ(saved.get(SavedKeys::HighScore), 57);
        // Banked once: leaving again adds nothing.
        fx.engine().quitApplication();
        EXPECT_EQ(SavedPreferences(fx.dataDir()).get(SavedKeys::TotalCoinsCollected), 4);
    }
}

TEST(PauseTest, EscapeGoesBackOneLevelAtATime) {
    PlaySceneFixture fx;
    fx.startRun();
    key(fx, InputEvent::Type::Back);
    EXPECT_TRUE(pausePanelShown(fx));
    key(fx, InputEvent::Type::Back);
    fx.step();
    EXPECT_EQ(fx.engine().scene().name(), "scene_intro");
    EXPECT_FALSE(fx.engine().paused());
    EXPECT_FALSE(fx.engine().quitRequested());
    // The title asks first; escape again stays, YES quits.
    key(fx, InputEvent::Type::Back);
    GameObject& prompt = fx.object("QuitPanel");
    EXPECT_TRUE(prompt.activeInHierarchy());
    // On the prompt, escape means no: it closes the question and leaves the game running.
    key(fx, InputEvent::Type::Back);
    EXPECT_FALSE(prompt.activeInHierarchy());
    EXPECT_FALSE(fx.engine().quitRequested());
    key(fx, InputEvent::Type::Back);
    fx.click("quitYes");
    EXPECT_TRUE(fx.engine().quitRequested());
}

TEST(PauseTest, APanelOrTheShopGoesBackToTheTitle) {
    PlaySceneFixture fx;
    fx.step(2);  // the start panel
    // No run is on yet, so escape leads to the title instead of opening the pause panel.
    key(fx, InputEvent::Type::Back);
    fx.step();
    EXPECT_EQ(fx.engine().scene().name(), "scene_intro");
    fx.click("icon_character");
    fx.step(2);
    ASSERT_EQ(fx.engine().scene().name(), "scene_unlock");
    key(fx, InputEvent::Type::Back);
    fx.step();
    EXPECT_EQ(fx.engine().scene().name(), "scene_intro");
    EXPECT_FALSE(fx.engine().quitRequested());
}

TEST(PauseTest, TheSoundSettingIsKeptAndApplied) {
    // The directory is made outside the block so that both fixtures share it. The block ends the
    // first game before the second one reads the settings.
    const std::string dataDir = makeTempDir();
    {
        PlaySceneFixture fx("", 1, dataDir);
        fx.step();
        key(fx, InputEvent::Type::Mute);
        EXPECT_TRUE(fx.ctx().audio().muted());
        fx.startRun();
        key(fx, InputEvent::Type::Pause);
        fx.click("pauseVolumeDown");
        fx.step();
        fx.click("pauseVolumeDown");
        fx.step();
        // Changing the volume turns the sound on again.
        EXPECT_FALSE(fx.ctx().audio().muted());
        // Two clicks on the button bring the volume to 0.8. Muting afterwards leaves that number
        // alone, so the second game starts muted but still knows its volume.
        EXPECT_FLOAT_EQ(fx.ctx().audio().masterVolume(), 0.8f);
        fx.click("pauseSound");
        fx.step();
        EXPECT_TRUE(fx.ctx().audio().muted());
        EXPECT_FALSE(fx.object("pauseSound/on").activeSelf());
        EXPECT_TRUE(fx.object("pauseSound/off").activeSelf());
    }
    PlaySceneFixture again("", 1, dataDir);
    again.step();
    EXPECT_TRUE(again.ctx().audio().muted());
    EXPECT_FLOAT_EQ(again.ctx().audio().masterVolume(), 0.8f);
}

}  // namespace
}  // namespace tolvaro::test

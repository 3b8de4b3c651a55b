#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gameplay/player_script.hpp"
#include "gameplay/saved_preferences.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "state/general.hpp"
#include "state/saved_keys.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

using T = InputEvent::Type;

// A player with a keyboard and no mouse. The saved coins are read from the data folder, as a
// restarted game would find them.
class KeysOnly {
  public:
    explicit KeysOnly(const std::string& dataDir) : fx_("scene_intro", "", 11, dataDir) {
        fx_.step();
    }

    AppFixture& fx() { return fx_; }
    void key(T type, int frames = 1) {
        fx_.engine().inject({type, {}, {}});
        fx_.step(frames);
    }
    void enter(int frames = 1) {
        key(T::ActionDown);
        key(T::ActionUp, frames);
    }
    std::string focused() {
        GameObject* o = fx_.engine().focus().focused(fx_.engine().scene());
        return o ? o->name() : "";
    }
    std::string scene() { return fx_.ctx().activeSceneName(); }
    std::optional<int> saved(const std::string& key) {
        return SavedPreferences(fx_.dataDir()).get(key);
    }
    int savedCoins() { return saved(SavedKeys::TotalCoinsCollected).value_or(-1); }
    bool paused() { return fx_.engine().paused(); }
    // Enter on the start panel's PLAY, then a swing from the action key.
    void startRun() {
        ASSERT_EQ(focused(), "textStart");
        enter(40);
        ASSERT_TRUE(General::HoldToStart);
        key(T::ActionDown, 30);
        key(T::ActionUp);
        ASSERT_FALSE(General::GameOver);
    }

  private:
    AppFixture fx_;
};

// Title, run, pause, mute, resume, the end of the run, play again, quit a run with coins in
// hand, the shop and quitting, from the keys alone. What happens in a run itself (coins picked
// up, the last heart lost) is set directly: how a swing goes is the physics' to say.
TEST(KeysOnlyTest, TheWholeGameFromTheKeysWithTheSavedCoinsRightAtEachStep) {
    const std::string dataDir = makeTempDir();
    SavedPreferences(dataDir).set(SavedKeys::TotalCoinsCollected, 50);
    KeysOnly p(dataDir);

    // The first arrow only shows where the focus is: on PLAY.
    p.key(T::NavigateDown);
    EXPECT_EQ(p.focused(), "restart");
    p.enter(3);
    ASSERT_EQ(p.scene(), "Main");
    p.startRun();
    General::CurrentCoinsCollected = 4;

    // Paused and muted, nothing is banked yet; the run goes on with its coins.
    p.key(T::Pause);
    ASSERT_TRUE(p.paused());
    EXPECT_EQ(p.focused(), "pauseResume");
    p.key(T::Mute);
    EXPECT_TRUE(p.fx().ctx().audio().muted());
    EXPECT_EQ(p.saved(SavedKeys::SoundMuted), 1);
    EXPECT_EQ(p.savedCoins(), 50);
    p.enter();
    EXPECT_FALSE(p.paused());
    EXPECT_EQ(General::CurrentCoinsCollected, 4);

    p.fx().find("Player")->getComponent<PlayerScript>()->DoGameOver();
    p.fx().step(60);
    EXPECT_EQ(p.savedCoins(), 54);

    // Play again from the game-over panel; that run is left with 3 coins in hand.
    p.startRun();
    General::CurrentCoinsCollected = 3;
    EXPECT_EQ(p.savedCoins(), 54);
    p.key(T::Back);
    ASSERT_TRUE(p.paused());
    p.key(T::Back, 3);
    ASSERT_EQ(p.scene(), "scene_intro");
    EXPECT_EQ(p.savedCoins(), 57);

    // The shop is down and left of PLAY; escape comes back.
    p.key(T::NavigateDown);
    p.key(T::NavigateDown);
    p.key(T::NavigateLeft);
    EXPECT_EQ(p.focused(), "icon_character");
    p.enter(3);
    ASSERT_EQ(p.scene(), "scene_unlock");
    EXPECT_EQ(p.savedCoins(), 57);
    p.key(T::Back, 3);
    ASSERT_EQ(p.scene(), "scene_intro");

    // Quitting asks first, with the focus on NO.
    p.key(T::Back);
    EXPECT_EQ(p.focused(), "quitNo");
    p.key(T::NavigateLeft);
    EXPECT_EQ(p.focused(), "quitYes");
    p.enter();
    EXPECT_TRUE(p.fx().engine().quitRequested());
    p.fx().engine().quitApplication();
    EXPECT_EQ(p.savedCoins(), 57);
    EXPECT_EQ(p.saved(SavedKeys::SoundMuted), 1);
}

}  // namespace
}  // namespace tolvaro::test

/*
 * Maps commands to the pause panel, quit question and sound setting of the current screen,
 * returning whether the command was used. Back tries them in a fixed order: quit question, pause
 * panel, then the scene to go back to.
 */
#include "menus/menu_keys.hpp"

#include "gameplay/player_script.hpp"
#include "menus/pause_menu.hpp"
#include "menus/quit_prompt.hpp"
#include "menus/sound_settings.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "state/general.hpp"
#include "state/object_names.hpp"

namespace tolvaro {

bool MenuKeys::onCommand(Command command) {
    Context& c = ctx();
    PauseMenu* pause = PauseMenu::of(c);
    switch (command) {
        case Command::Mute:
            SoundSettings::toggleMuted(c);
            return true;
        case Command::Pause:
            if (!pause) return false;
            if (pause->isOpen()) {
                pause->close();
            } else {
                pause->open();
            }
            return true;
        // Only ever opens, unlike Pause, so a second Suspend cannot resume the run.
        case Command::Suspend:
            // Waits for the player to come back and press on.
            if (pause) pause->open();
            return pause != nullptr;
        case Command::Back:
            return back();
    }
    return false;
}

bool MenuKeys::back() {
    Context& c = ctx();
    // A screen with a quit question goes no further than this.
    if (QuitPrompt* prompt = QuitPrompt::of(c)) {
        if (prompt->isOpen()) {
            prompt->close();
        } else {
            prompt->open();
        }
        return true;
    }
    if (PauseMenu* pause = PauseMenu::of(c)) {
        if (pause->isOpen()) {
            pause->quitToTitle();
            return true;
        }
        // When open() gives false, Back falls through to the back scene.
        if (pause->open()) return true;
    }
    if (backScene.empty()) return false;
    PlayerScript::leaveRun(c);
    c.loadScene(backScene);
    return true;
}

}  // namespace tolvaro

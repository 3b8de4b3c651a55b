/*
 * Turns a touch into the one menu operation named by the object's action text, then plays a swing
 * sound. Pause and quit panels are looked up at each touch, and an absent one is passed over. The
 * sound button also polls the muted setting on update, so it follows changes made elsewhere, such
 * as by a key.
 */
#include "menus/menu_action.hpp"

#include "gameplay/game_sound.hpp"
#include "menus/pause_menu.hpp"
#include "menus/quit_prompt.hpp"
#include "menus/sound_settings.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "state/object_names.hpp"

namespace tolvaro {

void MenuAction::update() {
    if (action != "sound") return;
    const bool muted = SoundSettings::muted(ctx());
    // Each child is switched only when it disagrees: muted with "on" still active turns it off.
    if (GameObject* on = gameObject().findChild("on"); on && on->activeSelf() == muted)
        on->setActive(!muted);
    if (GameObject* off = gameObject().findChild("off"); off && off->activeSelf() != muted)
        off->setActive(muted);
}

void MenuAction::onPointerDown() {
    Context& c = ctx();
    PauseMenu* pause = PauseMenu::of(c);
    if (action == "sound") {
        SoundSettings::toggleMuted(c);
        // Refreshes the pair at once instead of at the next update.
        update();
    } else if (action == "volumeDown" || action == "volumeUp") {
        SoundSettings::changeVolume(c, action == "volumeUp" ? 1 : -1);
    } else if (action == "pause") {
        if (pause) pause->open();
    } else if (action == "resume") {
        if (pause) pause->close();
    } else if (action == "quitToTitle") {
        if (pause) pause->quitToTitle();
    } else if (action == "quitGame") {
        c.quit();
    } else if (action == "stay") {
        if (QuitPrompt* prompt = QuitPrompt::of(c)) prompt->close();
    } else {
        // Leaves before the sound, so an unknown action is silent.
        return;
    }
    // Heard also with the sound just turned on; with it off, nothing is heard anyway.
    playOneShot(c, ObjectNames::SoundSwing2, gameObject().position(), 1.0f);
}

}  // namespace tolvaro

#include "menus/pause_menu.hpp"

#include "gameplay/player_script.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "state/general.hpp"
#include "state/object_names.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

PauseMenu* PauseMenu::of(Context& ctx) {
    return ctx.scene().findObjectOfType<PauseMenu>();
}

GameObject* PauseMenu::panel() const {
    return gameObject().findChild(kPanel);
}

void PauseMenu::start() {
    if (GameObject* p = panel()) p->setActive(false);
    update();
}

void PauseMenu::update() {
    // Only a run can be paused: no pause button over the start or game-over panel.
    if (GameObject* button = ctx().scene().findIncludingInactive(kHudButton)) {
        const bool wanted = !General::GameOver;
        if (button->activeSelf() != wanted) button->setActive(wanted);
    }
}

bool PauseMenu::isOpen() const {
    const GameObject* p = panel();
    return p && p->activeSelf();
}

bool PauseMenu::open() {
    if (isOpen()) return true;
    if (General::GameOver) return false;
    GameObject* p = panel();
    if (!p) return false;
    p->setActive(true);
    ctx().setPaused(true);
    return true;
}

void PauseMenu::close() {
    if (GameObject* p = panel()) p->setActive(false);
    ctx().setPaused(false);
}

void PauseMenu::quitToTitle() {
    Context& c = ctx();
    PlayerScript::leaveRun(c);
    // The load ends the pause; until then the run stays still.
    c.loadScene(SceneNames::Intro);
}

}  // namespace tolvaro

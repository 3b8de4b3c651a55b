/*
 * Shows and hides the title's quit question by switching a child panel on and off. The panel's own
 * active flag is the only state, and without that child isOpen() is false and the other calls do
 * nothing.
 */
#include "menus/quit_prompt.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro {

QuitPrompt* QuitPrompt::of(Context& ctx) {
    return ctx.scene().findObjectOfType<QuitPrompt>();
}

GameObject* QuitPrompt::panel() const {
    return gameObject().findChild(kPanel);
}

void QuitPrompt::start() {
    close();
}

bool QuitPrompt::isOpen() const {
    const GameObject* p = panel();
    return p && p->activeSelf();
}

void QuitPrompt::open() {
    if (GameObject* p = panel()) p->setActive(true);
}

void QuitPrompt::close() {
    if (GameObject* p = panel()) p->setActive(false);
}

}  // namespace tolvaro

/*
 * Loads the scene named in its field when pressed, after starting a swing sound; an empty name
 * makes the press do nothing.
 */
#include "menus/scene_link.hpp"

#include "gameplay/game_sound.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "state/object_names.hpp"

namespace tolvaro {

void SceneLink::onPointerDown() {
    if (scene.empty()) return;
    playOneShot(ctx(), ObjectNames::SoundSwing2, gameObject().position(), 1.0f);
    ctx().loadScene(scene);
}

}  // namespace tolvaro

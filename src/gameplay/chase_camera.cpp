/*
 * Adds speed times the smoothed frame time to the object's x on each update, leaving y and z as
 * they were.
 */
#include "gameplay/chase_camera.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"

namespace tolvaro {

void ChaseCamera::update() {
    Vec3 p = gameObject().position();
    p.x = p.x + speed * ctx().time().smoothDeltaTime;
    gameObject().setPosition(p);
}

}  // namespace tolvaro

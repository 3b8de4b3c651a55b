/*
 * Scales an object to peak in x and y, then to rest; with loseLife's values the return starts at
 * 0.2, before the 0.3 growth ends.
 */
#include "gameplay/pulse.hpp"

#include "platform/core/context.hpp"
#include "platform/core/tween_system.hpp"

namespace tolvaro {

void pulseScale(Context& ctx, GameObject& object, float peak, float rest, float time, float delay) {
    TweenParams grow;
    grow.x = peak;
    grow.y = peak;
    grow.time = time;
    grow.ease = "linear";
    TweenParams back = grow;
    back.x = rest;
    back.y = rest;
    back.delay = delay;
    ctx.tweens().scaleTo(object, grow);
    ctx.tweens().scaleTo(object, back);
}

}  // namespace tolvaro

/*
 * Sets local x from the visible width of the Canvas found through the parent; without a parent or
 * a Canvas the object stays where it is.
 */
#include "platform/render/screen_anchor.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/canvas.hpp"

namespace tolvaro {

void ScreenAnchor::place() {
    GameObject& o = gameObject();
    const Canvas* canvas = o.parent() ? Canvas::of(*o.parent()) : nullptr;
    if (!canvas) return;
    Vec3 p = o.localPosition();
    const float x = xFor(canvas->visibleHalfSize().x * 2);
    // Unchanged, the pose stays clean.
    if (p.x == x) return;
    p.x = x;
    o.setLocalPosition(p);
}

}  // namespace tolvaro

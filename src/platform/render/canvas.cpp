#include "platform/render/canvas.hpp"

#include <algorithm>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"

namespace tolvaro {

float Canvas::unitsPerReference() const {
    const Camera* cam = Camera::main(ctx().scene());
    if (!cam || referenceHeight <= 0 || referenceWidth <= 0) return 1;
    // Fit the reference rectangle inside the view: the height decides on wide screens. It spans
    // the picture's laid-out height, so a taller picture shows more around it at the same size.
    const float byHeight = 2 * cam->orthographicSize / referenceHeight;
    const float byWidth = 2 * cam->halfWidth() / referenceWidth;
    return std::min(byHeight, byWidth);
}

Vec2 Canvas::visibleHalfSize() const {
    const Camera* cam = Camera::main(ctx().scene());
    const float s = unitsPerReference();
    if (!cam || s <= 0) return {referenceWidth * 0.5f, referenceHeight * 0.5f};
    return {cam->halfWidth() / s, cam->viewHalfHeight() / s};
}

void Canvas::follow() {
    const Camera* cam = Camera::main(ctx().scene());
    if (!cam) return;
    GameObject& o = gameObject();
    const Vec3 camPos = cam->gameObject().position();
    o.setPosition({camPos.x, camPos.y, camPos.z + planeDistance});
    const float s = unitsPerReference();
    o.setLocalScale({s, s, s});
}

Canvas* Canvas::of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace tolvaro

#include "platform/render/camera.hpp"

#include "platform/core/active_components.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/pixel_layout.hpp"

namespace tolvaro {

Camera* Camera::main(const Scene& scene) {
    // Asked many times a frame, and of a replay's scene too; kept-alive roots come before the
    // scene's camera.
    static ActiveComponentsPerScene<Camera> cameras;
    Camera* first = nullptr;
    for (Camera* cam : cameras.of(scene)) {
        if (!cam->enabled()) continue;
        if (!first) first = cam;
        if (cam->isMain) return cam;
    }
    return first;
}

Vec2 Camera::viewPixels(const FrameClock& t) {
    if (t.viewWidth > 0 && t.viewHeight > 0)
        return {static_cast<float>(t.viewWidth), static_cast<float>(t.viewHeight)};
    return {static_cast<float>(PixelLayout::targetWidthFor(t.screenWidth, t.screenHeight)),
            static_cast<float>(PixelLayout::kTargetHeight)};
}

float Camera::aspect() const {
    // The view has the shape of the picture, which keeps between 4:3 and 16:9 on any screen.
    const Vec2 view = viewPixels(ctx().time());
    return view.x / view.y;
}

float Camera::viewHalfHeight() const {
    return orthographicSize * viewPixels(ctx().time()).y /
           static_cast<float>(PixelLayout::kTargetHeight);
}

Vec3 Camera::toWorld(Vec3 viewport, float half, float aspect) const {
    const GameObject& o = gameObject();
    const Vec3 local{(viewport.x * 2 - 1) * half * aspect, (viewport.y * 2 - 1) * half, viewport.z};
    return o.position() + o.rotation().normalized().rotate(local);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const GameObject& o = gameObject();
    const Vec3 local = o.rotation().normalized().inverse().rotate(world - o.position());
    return {(local.x / halfWidth() + 1) * 0.5f, (local.y / viewHalfHeight() + 1) * 0.5f, local.z};
}

}  // namespace tolvaro

#include "platform/render/camera.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro {

Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    Camera* marked = nullptr;
    scene.visitActive([&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) {
                if (!first) first = cam;
                if (cam->isMain) {
                    marked = cam;
                    return false;
                }
            }
        }
        return true;
    });
    return marked ? marked : first;
}

float Camera::aspect() const {
    const FrameClock& t = ctx().time();
    return t.screenHeight > 0 ? static_cast<float>(t.screenWidth) / t.screenHeight : 16.0f / 9.0f;
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const GameObject& o = gameObject();
    const Vec3 local{(viewport.x * 2 - 1) * halfWidth(), (viewport.y * 2 - 1) * orthographicSize,
                     viewport.z};
    return o.position() + o.rotation().normalized().rotate(local);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const GameObject& o = gameObject();
    const Vec3 local = o.rotation().normalized().inverse().rotate(world - o.position());
    return {(local.x / halfWidth() + 1) * 0.5f, (local.y / orthographicSize + 1) * 0.5f, local.z};
}

}  // namespace tolvaro

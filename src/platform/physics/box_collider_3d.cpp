#include "platform/physics/box_collider_3d.hpp"

#include <cmath>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"

namespace tolvaro {

void BoxCollider3D::awake() {
    if (PhysicsWorld* world = ctx().physicsPtr) world->add(*this);
}

void BoxCollider3D::onDestroy() {
    if (rt_->world) rt_->world->remove(*this);
}

void BoxCollider3D::worldBounds(Vec3& min, Vec3& max) const {
    const GameObject& o = gameObject();
    const Vec3 scale = o.lossyScale();
    const Vec3 mid = o.position() + Vec3::scale(scale, center);
    const Vec3 scaled = Vec3::scale(scale, size);
    const Vec3 half{std::abs(scaled.x) * 0.5f, std::abs(scaled.y) * 0.5f,
                    std::abs(scaled.z) * 0.5f};
    min = mid - half;
    max = mid + half;
}

}  // namespace tolvaro

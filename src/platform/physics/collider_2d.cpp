#include "platform/physics/collider_2d.hpp"

#include <cstdint>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"

namespace tolvaro {

void Collider2D::awake() {
    // A destroyed object is never told it goes again: the world would keep a freed collider.
    if (gameObject().isDestroyed()) return;
    if (PhysicsWorld* world = ctx().physicsPtr) world->add(*this);
}

void Collider2D::onDestroy() {
    if (rt_->world) rt_->world->remove(*this);
}

std::string Collider2D::checkCommon() const {
    if (friction < 0) return "friction must not be negative";
    if (density < 0) return "density must not be negative";
    if (categoryBits < 0 || categoryBits > 0xFFFF) return "categoryBits must fit in 16 bits";
    if (maskBits < 0 || maskBits > 0xFFFF) return "maskBits must fit in 16 bits";
    if (groupIndex < -32768 || groupIndex > 32767)
        return "groupIndex must lie between -32768 and 32767";
    return "";
}

bool Collider2D::containsPoint(Vec2 world) const {
    const GameObject& o = gameObject();
    const Vec3 scale = o.lossyScale();
    ShapeBuffer buffer;
    const b2Shape* shape = makeShape({scale.x, scale.y}, buffer);
    if (!shape) return false;
    const Vec3 p = o.position();
    const b2Transform xf({p.x, p.y}, b2Rot(BodyLink::zAngle(o.rotation())));
    return shape->TestPoint(xf, {world.x, world.y});
}

b2Filter Collider2D::filter() const {
    b2Filter f;
    f.categoryBits = static_cast<std::uint16_t>(categoryBits);
    f.maskBits = static_cast<std::uint16_t>(maskBits);
    f.groupIndex = static_cast<std::int16_t>(groupIndex);
    return f;
}

void Collider2D::noteMaterial() {
    Runtime& rt = *rt_;
    rt.friction = friction;
    rt.restitution = restitution;
    rt.density = density;
    rt.isTrigger = isTrigger;
    rt.categoryBits = categoryBits;
    rt.maskBits = maskBits;
    rt.groupIndex = groupIndex;
}

bool Collider2D::changeMaterial() {
    Runtime& rt = *rt_;
    const bool sameFilter =
        rt.categoryBits == categoryBits && rt.maskBits == maskBits && rt.groupIndex == groupIndex;
    b2Fixture& f = *rt.fixture;
    f.SetFriction(friction);
    f.SetRestitution(restitution);
    f.SetSensor(isTrigger);
    if (!sameFilter) f.SetFilterData(filter());
    const bool massChanges = rt.density != density;
    if (massChanges) f.SetDensity(density);
    noteMaterial();
    return massChanges;
}

}  // namespace tolvaro

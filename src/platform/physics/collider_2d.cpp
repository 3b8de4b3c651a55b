#include "platform/physics/collider_2d.hpp"

#include <cstdint>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body_2d.hpp"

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
    if (friction_ < 0) return "friction must not be negative";
    if (density_ < 0) return "density must not be negative";
    if (categoryBits_ < 0 || categoryBits_ > 0xFFFF) return "categoryBits must fit in 16 bits";
    if (maskBits_ < 0 || maskBits_ > 0xFFFF) return "maskBits must fit in 16 bits";
    if (groupIndex_ < -32768 || groupIndex_ > 32767)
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

bool Collider2D::mayContainPoint(Vec2 world) const {
    const Runtime& rt = *rt_;
    const b2Fixture* f = rt.fixture;
    if (!f || !f->GetBody()->IsEnabled() || rt.mark.raised()) return true;
    if (rt.rigid && rt.rigid->changedSincePhysics()) return true;
    const b2AABB& box = f->GetAABB(0);
    return box.lowerBound.x <= world.x && world.x <= box.upperBound.x &&
           box.lowerBound.y <= world.y && world.y <= box.upperBound.y;
}

b2Filter Collider2D::filter() const {
    b2Filter f;
    f.categoryBits = static_cast<std::uint16_t>(categoryBits_);
    f.maskBits = static_cast<std::uint16_t>(maskBits_);
    f.groupIndex = static_cast<std::int16_t>(groupIndex_);
    return f;
}

bool Collider2D::touchesNothing() const {
    // Box2D lets two shapes of one positive group meet whatever their masks say.
    return (categoryBits_ == 0 || maskBits_ == 0) && groupIndex_ <= 0;
}

bool Collider2D::applyMaterial() {
    Runtime& rt = *rt_;
    rt.materialChanged = false;
    b2Fixture& f = *rt.fixture;
    f.SetFriction(friction_);
    f.SetRestitution(restitution_);
    f.SetSensor(isTrigger_);
    const b2Filter wanted = filter();
    const b2Filter& had = f.GetFilterData();
    // A new filter makes Box2D look at every contact of the shape again.
    if (had.categoryBits != wanted.categoryBits || had.maskBits != wanted.maskBits ||
        had.groupIndex != wanted.groupIndex)
        f.SetFilterData(wanted);
    if (rt.builtDensity == density_) return false;
    f.SetDensity(density_);
    rt.builtDensity = density_;
    return true;
}

}  // namespace tolvaro

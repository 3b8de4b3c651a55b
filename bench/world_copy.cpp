/*
 * Rebuilds one Box2D world inside another from what the getters report. Bodies come first, each
 * with its fixtures and then its mass; a map from source body to copy lets the joints, made last,
 * find their two ends. Of the joints, distance and revolute ones are carried over.
 */
#include "world_copy.hpp"

#include <map>
#include <vector>

namespace tolvaro {

namespace {

// Bodies made as A, B, C are listed C, B, A; this returns A, B, C, so creating them in turn gives
// the copy the same list. A null head gives an empty vector.
template <class T>
std::vector<const T*> inOrder(const T* first) {
    // Box2D lists the newest first: copy oldest first to keep the solver's order.
    std::vector<const T*> out;
    for (const T* t = first; t; t = t->GetNext()) out.push_back(t);
    return {out.rbegin(), out.rend()};
}

}  // namespace

void copyWorld(const b2World& from, b2World& to) {
    to.SetAllowSleeping(from.GetAllowSleeping());
    to.SetGravity(from.GetGravity());
    std::map<const b2Body*, b2Body*> made;
    for (const b2Body* b : inOrder(from.GetBodyList())) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.awake = b->IsAwake();
        def.enabled = b->IsEnabled();
        b2Body* copy = to.CreateBody(&def);
        for (const b2Fixture* f : inOrder(b->GetFixtureList())) {
            b2FixtureDef fd;
            // CreateFixture clones the shape, so the two worlds share none.
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        // CreateFixture works the mass out afresh from the densities, so the source's mass data
        // goes in after the last fixture; otherwise a mass set by hand would be lost.
        if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
        made[b] = copy;
    }
    for (const b2Joint* j : inOrder(from.GetJointList())) {
        // The const Box2D accessors of a joint are few: its subtypes' getters are not const.
        auto* joint = const_cast<b2Joint*>(j);
        if (joint->GetType() == e_distanceJoint) {
            auto* d = static_cast<b2DistanceJoint*>(joint);
            b2DistanceJointDef def;
            // Both ends are in the map, since a joint links bodies of its own world and those were
            // all copied above.
            def.bodyA = made[d->GetBodyA()];
            def.bodyB = made[d->GetBodyB()];
            def.localAnchorA = d->GetLocalAnchorA();
            def.localAnchorB = d->GetLocalAnchorB();
            def.length = d->GetLength();
            def.minLength = d->GetMinLength();
            def.maxLength = d->GetMaxLength();
            def.stiffness = d->GetStiffness();
            def.damping = d->GetDamping();
            def.collideConnected = d->GetCollideConnected();
            to.CreateJoint(&def);
        } else if (joint->GetType() == e_revoluteJoint) {
            auto* r = static_cast<b2RevoluteJoint*>(joint);
            b2RevoluteJointDef def;
            def.bodyA = made[r->GetBodyA()];
            def.bodyB = made[r->GetBodyB()];
            def.localAnchorA = r->GetLocalAnchorA();
            def.localAnchorB = r->GetLocalAnchorB();
            // The limits are measured from this angle. With reference 0, a relative angle of 0.5
            // rad and an upper limit of 1, 0.5 rad is left; taking the present angle as reference
            // would leave 1.
            def.referenceAngle = r->GetReferenceAngle();
            def.enableLimit = r->IsLimitEnabled();
            def.lowerAngle = r->GetLowerLimit();
            def.upperAngle = r->GetUpperLimit();
            def.enableMotor = r->IsMotorEnabled();
            def.motorSpeed = r->GetMotorSpeed();
            def.maxMotorTorque = r->GetMaxMotorTorque();
            def.collideConnected = r->GetCollideConnected();
            to.CreateJoint(&def);
        }
    }
}

}  // namespace tolvaro

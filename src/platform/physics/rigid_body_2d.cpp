/*
 * Registers the body with the physics world and passes velocity and contact queries to Box2D.
 * Until the Box2D body exists, velocities wait in the runtime state, where one flag, velocitySet,
 * covers both the linear and the angular one.
 */
#include "platform/physics/rigid_body_2d.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/physics/physics_world.hpp"

namespace tolvaro {

void RigidBody2D::awake() {
    if (PhysicsWorld* world = ctx().physicsPtr) world->add(*this);
}

void RigidBody2D::onDestroy() {
    if (rt_->world) rt_->world->remove(*this);
}

Vec2 RigidBody2D::velocity() const {
    if (const b2Body* b = body()) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return rt_->velocitySet ? rt_->pendingVelocity : initialVelocity;
}

void RigidBody2D::setVelocity(Vec2 velocity) {
    if (b2Body* b = body()) {
        b->SetLinearVelocity({velocity.x, velocity.y});
        return;
    }
    rt_->pendingVelocity = velocity;
    rt_->velocitySet = true;
}

float RigidBody2D::angularVelocity() const {
    if (const b2Body* b = body()) return b->GetAngularVelocity();
    return rt_->velocitySet ? rt_->pendingAngularVelocity : 0;
}

void RigidBody2D::setAngularVelocity(float radiansPerSecond) {
    if (b2Body* b = body()) {
        b->SetAngularVelocity(radiansPerSecond);
        return;
    }
    // The flag set below also makes velocity() read pendingVelocity, so the initial velocity is
    // copied there first: with initialVelocity (3, 0), setting a spin of 2 keeps (3, 0).
    if (!rt_->velocitySet) rt_->pendingVelocity = initialVelocity;
    rt_->pendingAngularVelocity = radiansPerSecond;
    rt_->velocitySet = true;
}

bool RigidBody2D::touches(const GameObject& other) const {
    b2Body* b = body();
    if (!b || !b->IsEnabled()) return false;
    for (b2ContactEdge* edge = b->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Box2D lists a contact once the bounding boxes overlap, so IsTouching must confirm that
        // the shapes meet.
        if (!contact->IsTouching() || fa->IsSensor() || fb->IsSensor()) continue;
        b2Fixture* far = fa->GetBody() == b ? fb : fa;
        // Static colliders can share one body, so the other object is found through the fixture,
        // not its body.
        const auto* collider = reinterpret_cast<const Collider2D*>(far->GetUserData().pointer);
        if (collider && &collider->gameObject() == &other) return true;
    }
    return false;
}

}  // namespace tolvaro

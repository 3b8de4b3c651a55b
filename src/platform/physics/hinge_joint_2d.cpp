/*
 * Registers the hinge with the context's physics world on waking and takes it out on destruction.
 */
#include "platform/physics/hinge_joint_2d.hpp"

#include "platform/core/context.hpp"
#include "platform/physics/physics_world.hpp"

namespace tolvaro {

void HingeJoint2D::awake() {
    if (PhysicsWorld* world = ctx().physicsPtr) world->add(*this);
}

void HingeJoint2D::onDestroy() {
    if (rt_->world) rt_->world->remove(*this);
}

}  // namespace tolvaro

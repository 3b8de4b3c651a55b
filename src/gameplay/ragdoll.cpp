/*
 * Switches and repositions the ragdoll's pieces, looking each one up by name on every call and
 * keeping no state of its own.
 */
#include "gameplay/ragdoll.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"

namespace tolvaro {

bool Ragdoll::setSimulated(Context& ctx, bool simulated) {
    for (const char* name : {ObjectNames::Head, ObjectNames::Leg1, ObjectNames::Leg2,
                             ObjectNames::Arm2, ObjectNames::Body, ObjectNames::Player}) {
        auto* body = findNamedComponent<RigidBody2D>(ctx, name);
        // Pieces before the missing one stay switched: without "Arm2", the head and legs have
        // changed, the body and player have not.
        if (!body) return false;
        body->setSimulated(simulated);
    }
    return true;
}

bool Ragdoll::reattachLimbs(Context& ctx) {
    // These are local positions, relative to each limb's parent, so they hold wherever the figure
    // stands when the limbs are put back.
    const struct {
        const char* name;
        Vec3 position;
    } limbs[] = {{ObjectNames::Leg1, {0, -2.54f, 0.24999f}},
                 {ObjectNames::Leg2, {0, -2.54f, 0.24999f}},
                 {ObjectNames::Arm2, {0, -1.2f, 0.4f}}};
    for (const auto& limb : limbs) {
        auto* hinge = findNamedComponent<HingeJoint2D>(ctx, limb.name);
        if (!hinge) return false;
        hinge->setEnabled(true);
        hinge->gameObject().setLocalPosition(limb.position);
    }
    return true;
}

}  // namespace tolvaro

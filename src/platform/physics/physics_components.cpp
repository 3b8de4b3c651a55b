/*
 * Adds the 2D body, the 2D colliders, the two joints and the 3D box to the component registry,
 * each under a string equal to its class name. A new physics component type needs its own line
 * here to be registered with them.
 */
#include "platform/physics/physics_components.hpp"

#include "platform/core/component_registry.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/physics/box_collider_3d.hpp"
#include "platform/physics/circle_collider_2d.hpp"
#include "platform/physics/distance_joint_2d.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/polygon_collider_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"

namespace tolvaro {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<RigidBody2D>("RigidBody2D");
    registry.add<BoxCollider2D>("BoxCollider2D");
    registry.add<CircleCollider2D>("CircleCollider2D");
    registry.add<PolygonCollider2D>("PolygonCollider2D");
    registry.add<DistanceJoint2D>("DistanceJoint2D");
    registry.add<HingeJoint2D>("HingeJoint2D");
    registry.add<BoxCollider3D>("BoxCollider3D");
}

}  // namespace tolvaro

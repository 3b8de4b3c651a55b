#pragma once

#include <box2d/box2d.h>

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object_ref.hpp"
#include "platform/physics/fresh_on_copy.hpp"

namespace tolvaro {

class GameObject;
class PhysicsWorld;
class RigidBody2D;

/// Pins the RigidBody2D of its object to the one of `connectedBody` at a shared point, free to
/// turn within optional limits. Disabling the component removes the joint (the piece flies
/// off); enabling it again makes a new joint with the same settings.
class HingeJoint2D final : public ComponentOf<HingeJoint2D> {
  public:
    /// An object with a RigidBody2D.
    ObjectRef connectedBody;
    /// The pin on this object's body, in its local space.
    Vec2 anchor{};
    /// The pin on the connected body, in the connected object's local space.
    Vec2 connectedAnchor{};
    bool useLimits = false;
    /// Limits of this body's turn relative to the connected one, in degrees counter-clockwise
    /// from the pose the two had when the joint was first made.
    float lowerAngle = 0;
    float upperAngle = 0;
    /// Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    static void describe(FieldSet<HingeJoint2D>& f) {
        f.field("connectedBody", &HingeJoint2D::connectedBody)
            .field("anchor", &HingeJoint2D::anchor)
            .field("connectedAnchor", &HingeJoint2D::connectedAnchor)
            .field("useLimits", &HingeJoint2D::useLimits)
            .field("lowerAngle", &HingeJoint2D::lowerAngle)
            .field("upperAngle", &HingeJoint2D::upperAngle)
            .field("enableCollision", &HingeJoint2D::enableCollision)
            .check([](const HingeJoint2D& h) -> std::string {
                return h.lowerAngle > h.upperAngle ? "lowerAngle must not exceed upperAngle" : "";
            });
    }

    void awake() override;
    void onDestroy() override;

    /// The Box2D joint; null while there is none.
    b2RevoluteJoint* joint() const { return static_cast<b2RevoluteJoint*>(rt_->joint); }

  private:
    friend class PhysicsWorld;

    struct Runtime {
        PhysicsWorld* world = nullptr;
        RigidBody2D* rigid = nullptr;
        b2Joint* joint = nullptr;
        /// connectedBody's object and its RigidBody2D, as last looked up.
        GameObject* connectedObject = nullptr;
        RigidBody2D* connectedRigid = nullptr;
        /// The relative angle when the joint was first made: the limits count from it.
        float referenceAngle = 0;
        bool haveReference = false;
        Vec2 builtAnchor;
        Vec2 builtConnectedAnchor;
        bool builtCollision = false;
    };

    FreshOnCopy<Runtime> rt_;
};

}  // namespace tolvaro

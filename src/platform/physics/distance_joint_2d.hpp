#pragma once

#include <box2d/box2d.h>

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/fresh_on_copy.hpp"

namespace tolvaro {

class PhysicsWorld;
class RigidBody2D;

/// The rope: ties the RigidBody2D of its object to a fixed world point. As a rope it only
/// stops the body from going further than `distance` (it may go slack); as a rod it holds the
/// body at exactly that distance. Disabled, there is no joint at all.
///
/// The rope is a Box2D distance joint with hard limits [minDistance, distance] and no spring
/// (stiffness 0). Reeling in moves the upper limit every frame; Box2D then forgets that limit's
/// accumulated impulse, which costs nothing here: one body held by one limit is solved exactly
/// in the first of the eight iterations, and the position pass takes up the new length in the
/// same step. The rod is the same joint with both limits at `distance`; its own impulse is kept
/// while the length changes.
class DistanceJoint2D final : public ComponentOf<DistanceJoint2D> {
  public:
    /// Where the rope is tied on this object's body, in the object's local space.
    Vec2 anchor{};
    float minDistance = 0;
    /// true: a rope that only stops stretching; false: a rigid rod.
    bool maxDistanceOnly = true;

    static void describe(FieldSet<DistanceJoint2D>& f) {
        f.field("connectedAnchor", &DistanceJoint2D::connectedAnchor_)
            .field("anchor", &DistanceJoint2D::anchor)
            .field("distance", &DistanceJoint2D::distance_)
            .field("minDistance", &DistanceJoint2D::minDistance)
            .field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly)
            .check([](const DistanceJoint2D& j) -> std::string {
                if (j.distance_ < 0 || j.minDistance < 0) return "distances must not be negative";
                return "";
            });
    }

    void awake() override;
    void onDestroy() override;

    /// The world point the rope hangs from.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 point) { connectedAnchor_ = point; }
    /// The rope's length (the rod's exact length).
    float distance() const { return distance_; }
    void setDistance(float distance) { distance_ = distance; }
    /// The Box2D joint; null while there is none.
    b2DistanceJoint* joint() const { return static_cast<b2DistanceJoint*>(rt_->joint); }

  private:
    friend class PhysicsWorld;

    struct Runtime {
        PhysicsWorld* world = nullptr;
        RigidBody2D* rigid = nullptr;
        b2Joint* joint = nullptr;
        Vec2 builtConnectedAnchor;
        Vec2 builtLocalAnchor;
        bool builtRope = true;
    };

    Vec2 connectedAnchor_{};
    float distance_ = 1;
    FreshOnCopy<Runtime> rt_;
};

}  // namespace tolvaro

#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/change_mark.hpp"
#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/body_link.hpp"
#include "platform/physics/fresh_on_copy.hpp"

namespace tolvaro {

class Collider2D;
class PhysicsWorld;

enum class BodyType2D { Dynamic, Kinematic, Static };

inline std::vector<std::pair<const char*, BodyType2D>> enumNames(BodyType2D) {
    return {{"dynamic", BodyType2D::Dynamic},
            {"kinematic", BodyType2D::Kinematic},
            {"static", BodyType2D::Static}};
}

/// The Box2D body of its object; colliders on the same object become its fixtures. The body is
/// made at the first physics step after the component wakes, and follows the object whenever
/// the game moves it; a simulated dynamic body writes its pose back after every step.
class RigidBody2D final : public ComponentOf<RigidBody2D> {
  public:
    BodyType2D bodyType = BodyType2D::Dynamic;
    /// The body's mass; 0 leaves it to the colliders' densities.
    float mass = 0;
    float linearDamping = 0;
    /// A little spin loss by default, so that loose pieces settle.
    float angularDamping = 0.05f;
    float gravityScale = 1;
    bool fixedRotation = false;
    /// Velocity the body starts with.
    Vec2 initialVelocity{};

    static void describe(FieldSet<RigidBody2D>& f) {
        f.field("bodyType", &RigidBody2D::bodyType)
            .field("simulated", &RigidBody2D::simulated_)
            .field("mass", &RigidBody2D::mass)
            .field("linearDamping", &RigidBody2D::linearDamping)
            .field("angularDamping", &RigidBody2D::angularDamping)
            .field("gravityScale", &RigidBody2D::gravityScale)
            .field("fixedRotation", &RigidBody2D::fixedRotation)
            .field("initialVelocity", &RigidBody2D::initialVelocity)
            .check([](const RigidBody2D& b) -> std::string {
                if (b.mass < 0) return "mass must not be negative";
                if (b.linearDamping < 0 || b.angularDamping < 0)
                    return "damping must not be negative";
                return "";
            });
    }

    void awake() override;
    void onDestroy() override;

    /// Off: the body leaves the simulation where it is; on: it goes on from its object's pose.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated) {
        if (simulated_ == simulated) return;
        simulated_ = simulated;
        rt_->mark.raise();
    }
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    /// Radians per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float radiansPerSecond);
    /// Whether one of this body's colliders touches one of the object's, as of the last step
    /// (triggers aside); a body out of the simulation touches nothing.
    bool touches(const GameObject& other) const;
    /// The Box2D body; null until the first physics step that simulates it.
    b2Body* body() const { return rt_->link.body(); }
    /// The object (or a parent) moved, or the body was switched, since the physics last looked.
    bool changedSincePhysics() const { return rt_->mark.raised(); }

  protected:
    void enabledChanged() override { rt_->mark.raise(); }

  private:
    friend class PhysicsWorld;

    struct Runtime {
        PhysicsWorld* world = nullptr;
        BodyLink link;
        /// Raised when the body needs another look: its object's pose or activity, or its
        /// simulated or enabled flag, changed.
        ChangeMark mark;
        /// Registration order: changed bodies are looked at in it.
        std::uint64_t sequence = 0;
        /// Its object's depth in the tree, as of the last look.
        int depth = 0;
        /// The colliders on the same object, which become the body's fixtures.
        std::vector<Collider2D*> colliders;
        /// Velocities set before the body exists.
        Vec2 pendingVelocity{};
        float pendingAngularVelocity = 0;
        bool velocitySet = false;
        /// The object's world scale as of this step's sync.
        Vec2 scale{1, 1};
        bool massDirty = true;
        float appliedMass = -1;
    };

    bool simulated_ = true;
    FreshOnCopy<Runtime> rt_;
};

}  // namespace tolvaro

#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/body_link.hpp"
#include "platform/physics/fresh_on_copy.hpp"

namespace tolvaro {

class PhysicsWorld;
class RigidBody2D;

/// A 2D shape of its object for the physics and for picking. It becomes a fixture of the
/// RigidBody2D on the same object, or else of a static body of its own that follows the object.
/// Shapes are in the object's local space and scale with its world scale; disabling the
/// component takes the shape out of the simulation.
class Collider2D : public Component {
  public:
    /// A sensor: reports overlaps as triggers and pushes nothing.
    bool isTrigger = false;
    float friction = 0.4f;
    float restitution = 0;
    float density = 1;
    /// Box2D collision filtering: what this shape is, what it hits, and a group whose negative
    /// value keeps the pieces of one ragdoll from hitting each other.
    int categoryBits = 1;
    int maskBits = 0xFFFF;
    int groupIndex = 0;

    void awake() override;
    void onDestroy() override;

    /// Whether a world point lies inside the shape placed by the object's current transform.
    bool containsPoint(Vec2 world) const;
    /// The rigid body this collider belongs to; null when it has a static body of its own.
    RigidBody2D* attachedRigidBody() const { return rt_->rigid; }
    /// The Box2D fixture; null while out of the simulation.
    b2Fixture* fixture() const { return rt_->fixture; }
    /// The collision filter made of categoryBits, maskBits and groupIndex.
    b2Filter filter() const;

  protected:
    /// Room for the shape a collider builds.
    struct ShapeBuffer {
        b2PolygonShape polygon;
        b2CircleShape circle;
    };

    template <class C>
    static void describeCommon(FieldSet<C>& f) {
        f.template field<bool>("isTrigger", &C::isTrigger)
            .template field<float>("friction", &C::friction)
            .template field<float>("restitution", &C::restitution)
            .template field<float>("density", &C::density)
            .template field<int>("categoryBits", &C::categoryBits)
            .template field<int>("maskBits", &C::maskBits)
            .template field<int>("groupIndex", &C::groupIndex)
            .check([](const C& c) { return c.checkCommon(); });
    }
    std::string checkCommon() const;

    /// The shape in the body's frame for an object of world scale `scale`, or null when the
    /// shape has (nearly) no area at that scale.
    virtual const b2Shape* makeShape(Vec2 scale, ShapeBuffer& buffer) const = 0;
    /// Whether the shape's fields changed since the last rememberShape().
    virtual bool shapeChanged() const = 0;
    virtual void rememberShape() = 0;

    /// Smallest half extent worth simulating, in metres.
    static constexpr float kMinExtent = 0.001f;
    /// Farthest a shape may reach from its body's origin, in metres: past it Box2D's masses and
    /// inertias overflow. False for what is not finite too.
    static constexpr float kMaxExtent = 1.0e6f;
    static bool withinReach(float v) { return std::abs(v) <= kMaxExtent; }
    static bool withinReach(Vec2 v) { return withinReach(v.x) && withinReach(v.y); }

  private:
    friend class PhysicsWorld;

    /// Gives the fixture the current material and filter if they changed; true when that
    /// changes the body's mass.
    bool applyMaterial() { return sameMaterial() ? false : changeMaterial(); }
    bool sameMaterial() const {
        const Runtime& rt = *rt_;
        return rt.friction == friction && rt.restitution == restitution && rt.density == density &&
               rt.isTrigger == isTrigger && rt.categoryBits == categoryBits &&
               rt.maskBits == maskBits && rt.groupIndex == groupIndex;
    }
    bool changeMaterial();
    void noteMaterial();

    // What the step looks at every time comes first, the rarely used own body last.
    struct Runtime {
        PhysicsWorld* world = nullptr;
        RigidBody2D* rigid = nullptr;
        b2Fixture* fixture = nullptr;
        /// The world scale the fixture was built for.
        Vec2 builtScale{1, 1};
        /// Built for builtScale (the fixture stays null when the shape is degenerate there).
        bool built = false;
        bool isTrigger = false;
        /// The material and filter last given to the fixture, kept here so that the check for
        /// changes reads nothing outside the component.
        float friction = 0, restitution = 0, density = 0;
        int categoryBits = 0, maskBits = 0, groupIndex = 0;
        /// The static body of a collider without a rigid body.
        BodyLink own;
    };

    FreshOnCopy<Runtime> rt_;
};

}  // namespace tolvaro

#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/change_mark.hpp"
#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/body_link.hpp"
#include "platform/physics/fresh_on_copy.hpp"

namespace tolvaro {

class PhysicsWorld;
class RigidBody2D;

/// A 2D shape of its object for the physics and for picking. It becomes a fixture of the
/// RigidBody2D on the same object, or else a static shape that follows the object. Shapes are
/// in the object's local space and scale with its world scale; disabling the component takes
/// the shape out of the simulation.
///
/// A collider without a rigid body whose filter lets it touch nothing (a mask or category of
/// 0) is only there to be tapped: the picker finds it, and the physics leaves it out.
class Collider2D : public Component {
  public:
    void awake() override;
    void onDestroy() override;

    /// A sensor: reports overlaps as triggers and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { setMaterial(isTrigger_, trigger); }
    float friction() const { return friction_; }
    void setFriction(float friction) { setMaterial(friction_, friction); }
    float restitution() const { return restitution_; }
    void setRestitution(float restitution) { setMaterial(restitution_, restitution); }
    float density() const { return density_; }
    void setDensity(float density) { setMaterial(density_, density); }
    /// Box2D collision filtering: what this shape is, what it hits, and a group whose negative
    /// value keeps the pieces of one ragdoll from hitting each other.
    int categoryBits() const { return categoryBits_; }
    void setCategoryBits(int bits) { setMaterial(categoryBits_, bits); }
    int maskBits() const { return maskBits_; }
    void setMaskBits(int bits) { setMaterial(maskBits_, bits); }
    int groupIndex() const { return groupIndex_; }
    void setGroupIndex(int group) { setMaterial(groupIndex_, group); }
    /// The collision filter made of the category, mask and group.
    b2Filter filter() const;
    /// Whether the filter keeps this shape from touching anything at all.
    bool touchesNothing() const;

    /// Whether a world point lies inside the shape placed by the object's current transform.
    bool containsPoint(Vec2 world) const;
    /// False only when the point is surely outside the shape: the physics placed the shape
    /// and nothing moved it since, and the point lies outside the box the physics keeps
    /// around it. Cheaper than containsPoint, for a first look.
    bool mayContainPoint(Vec2 world) const;
    /// The rigid body this collider belongs to; null when it has none.
    RigidBody2D* attachedRigidBody() const { return rt_->rigid; }
    /// The Box2D fixture; null while out of the simulation.
    b2Fixture* fixture() const { return rt_->fixture; }

  protected:
    /// Room for the shape a collider builds.
    struct ShapeBuffer {
        b2PolygonShape polygon;
        b2CircleShape circle;
    };

    template <class C>
    static void describeCommon(FieldSet<C>& f) {
        f.template field<bool>("isTrigger", &C::isTrigger_)
            .template field<float>("friction", &C::friction_)
            .template field<float>("restitution", &C::restitution_)
            .template field<float>("density", &C::density_)
            .template field<int>("categoryBits", &C::categoryBits_)
            .template field<int>("maskBits", &C::maskBits_)
            .template field<int>("groupIndex", &C::groupIndex_)
            .check([](const C& c) { return c.checkCommon(); });
    }
    std::string checkCommon() const;

    /// The shape in the object's frame for an object of world scale `scale`, or null when the
    /// shape has (nearly) no area at that scale.
    virtual const b2Shape* makeShape(Vec2 scale, ShapeBuffer& buffer) const = 0;
    /// For the shape's setters: sets `field` and has the physics build the shape again.
    template <class T>
    void setShape(T& field, const T& value) {
        if (field == value) return;
        field = value;
        rt_->shapeChanged = true;
        rt_->mark.raise();
    }

    void enabledChanged() override { rt_->mark.raise(); }

    /// Smallest half extent worth simulating, in metres.
    static constexpr float kMinExtent = 0.001f;
    /// Farthest a shape may reach from its body's origin, in metres: past it Box2D's masses and
    /// inertias overflow. False for what is not finite too.
    static constexpr float kMaxExtent = 1.0e6f;
    static bool withinReach(float v) { return std::abs(v) <= kMaxExtent; }
    static bool withinReach(Vec2 v) { return withinReach(v.x) && withinReach(v.y); }

    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float restitution_ = 0;
    float density_ = 1;
    int categoryBits_ = 1;
    int maskBits_ = 0xFFFF;
    int groupIndex_ = 0;

  private:
    friend class PhysicsWorld;

    template <class T>
    void setMaterial(T& field, const T& value) {
        if (field == value) return;
        field = value;
        rt_->materialChanged = true;
        rt_->mark.raise();
    }
    /// Gives the fixture the current material and filter; true when that changes the mass.
    bool applyMaterial();

    // What the step looks at every time comes first, the rarely used own body last.
    struct Runtime {
        PhysicsWorld* world = nullptr;
        RigidBody2D* rigid = nullptr;
        b2Fixture* fixture = nullptr;
        /// Raised when the collider needs another look: its settings, its enabled flag, or
        /// (without a rigid body) its object's pose or activity changed.
        ChangeMark mark;
        /// Registration order: changed colliders are looked at in it.
        std::uint64_t sequence = 0;
        /// Where the world lists it.
        std::size_t slot = 0;
        /// The world scale the fixture was built for.
        Vec2 builtScale{1, 1};
        /// Built for builtScale (the fixture stays null when the shape is degenerate there).
        bool built = false;
        bool shapeChanged = true;
        bool materialChanged = false;
        /// The density given to the fixture.
        float builtDensity = 0;
        /// On the shared static body: the world pose the shape was placed at.
        BodyLink::WorldPose placed;
        /// The static body of its own of a collider that moves.
        BodyLink own;
    };

    FreshOnCopy<Runtime> rt_;
};

}  // namespace tolvaro

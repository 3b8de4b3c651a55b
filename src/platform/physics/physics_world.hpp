#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/change_mark.hpp"
#include "platform/core/engine_systems.hpp"
#include "platform/physics/body_link.hpp"
#include "platform/physics/contact_recorder.hpp"

namespace tolvaro {

class BoxCollider3D;
class Collider2D;
class Context;
class DistanceJoint2D;
class GameObject;
class HingeJoint2D;
class RigidBody2D;

/// The scene's 2D physics on Box2D, and the overlap test of the 3D box triggers. Each fixed
/// step makes, moves, enables and disables bodies, fixtures and joints to match the scene,
/// steps Box2D, writes the simulated poses back into the objects, and then tells the objects'
/// components of the contacts that began, so their handlers may change anything.
///
/// Bodies and colliders are looked at again only when the scene graph or their own settings
/// marked them changed, so an idle collider costs a step nothing. Static colliders share one
/// Box2D body, their shapes placed where their objects are, until they first move: then a body
/// of their own follows them. Colliders that touch nothing are left out.
///
/// It sets itself as the context's physics. Destroy it before the engine it was made for.
class PhysicsWorld final : public FixedStepSystem, private b2DestructionListener {
  public:
    static constexpr float kGravity = -9.81f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    /// Also takes on the physics components that already woke in the context's scene.
    explicit PhysicsWorld(Context& ctx);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(float dt) override;

    b2World& box2d() { return world_; }
    const b2World& box2d() const { return world_; }
    /// Box2D bodies made for the scene (besides the world's own two static ones).
    int bodyCount() const { return world_.GetBodyCount() - 2; }
    /// Shapes in the simulation.
    int fixtureCount() const;
    int jointCount() const { return world_.GetJointCount(); }
    /// Colliders taking part.
    std::size_t colliderCount() const { return colliders_.size(); }
    /// Contacts that began in the last step.
    std::size_t contactsBegun() const { return recorder_.begun().size(); }

    // The components announce themselves when they wake and when they go.
    void add(RigidBody2D& body);
    void remove(RigidBody2D& body);
    void add(Collider2D& collider);
    void remove(Collider2D& collider);
    void add(DistanceJoint2D& joint);
    void remove(DistanceJoint2D& joint);
    void add(HingeJoint2D& joint);
    void remove(HingeJoint2D& joint);
    void add(BoxCollider3D& box);
    void remove(BoxCollider3D& box);

  private:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    void adopt(GameObject& object);
    void attach(Collider2D& collider, RigidBody2D& body);
    void syncBodies();
    void syncBody(RigidBody2D& body);
    void syncColliders();
    void syncAttached(Collider2D& collider);
    void syncStatic(Collider2D& collider);
    void syncMasses();
    void syncRopes();
    void syncHinges();
    void writeBack();
    void dispatchContacts();
    void stepBoxTriggers();
    /// Makes the collider's fixture on `body`; `place` puts the shape at that world pose (for
    /// the shared body), else it stays in the body's frame.
    void buildFixture(Collider2D& collider, b2Body& body, Vec2 scale,
                      const BodyLink::WorldPose* place = nullptr);
    void destroyFixture(Collider2D& collider);
    void raiseColliders(RigidBody2D& body);

    Context& ctx_;
    b2World world_;
    /// A static body at the origin: world-anchored joints hang from it.
    b2Body* ground_ = nullptr;
    /// Another one, for the shapes of static colliders: a body held by a joint that keeps its
    /// bodies apart (the rope's ground) would touch nothing.
    b2Body* shared_ = nullptr;
    ContactRecorder recorder_;
    std::vector<RigidBody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<DistanceJoint2D*> ropes_;
    std::vector<HingeJoint2D*> hinges_;
    std::vector<BoxCollider3D*> boxes_;
    unsigned long long nextBoxSequence_ = 1;
    /// Pairs of 3D boxes (by sequence, lower first) that overlapped at the last step, sorted.
    std::vector<std::pair<unsigned long long, unsigned long long>> overlapping_;
    std::vector<std::pair<int, RigidBody2D*>> moved_;
    /// Marks raised since the last step.
    ChangeMark::Queue changedBodies_;
    ChangeMark::Queue changedColliders_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace tolvaro

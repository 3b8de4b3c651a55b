/*
 * Keeps a Box2D world in step with the scene's components. Components register through add; later
 * changes to bodies and colliders raise marks that queue them for the next fixedStep, while joints
 * are compared with their settings each step. A step updates the Box2D side, runs it, writes moved
 * bodies back to their objects and then calls the contact handlers. Box2D's user data points back
 * at the components and their handles, so a handle is cleared when its fixture or joint falls with
 * a body. 3D box triggers are worked out apart from Box2D.
 */
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider_3d.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/physics/distance_joint_2d.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"

namespace tolvaro {

namespace {

b2BodyType toBox2D(BodyType2D type) {
    switch (type) {
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
        case BodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Removes the first match by a linear search and keeps the order of the rest; an item that is not
// listed changes nothing.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Counts ancestors: a root gives 0, its grandchild 2. writeBack sorts by this to write parents
// before children.
int depthOf(const GameObject& object) {
    int depth = 0;
    for (const GameObject* p = object.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Changed marks in the order their owners registered, as a walk over every owner would meet
// them: the order fixtures are made in decides Box2D's proxies, and so its contacts' order.
template <class SequenceOf>
void inRegistrationOrder(ChangeMark::Queue& queue, SequenceOf sequenceOf) {
    auto bySequence = [&](const ChangeMark* a, const ChangeMark* b) {
        return sequenceOf(a) < sequenceOf(b);
    };
    // nextSequence_ hands out each number once, so no two owners tie and the unstable std::sort
    // still gives one definite order.
    if (!std::is_sorted(queue.begin(), queue.end(), bySequence))
        std::sort(queue.begin(), queue.end(), bySequence);
}

// Moves a shape made in its object's frame to where the object is in the world.
void placeShape(b2PolygonShape* polygon, b2CircleShape* circle, const b2Transform& xf) {
    // A non-null circle selects the circle, whose centre is all that has to move; otherwise the
    // polygon is changed in place.
    if (circle) {
        circle->m_p = b2Mul(xf, circle->m_p);
        return;
    }
    for (int i = 0; i < polygon->m_count; ++i) {
        polygon->m_vertices[i] = b2Mul(xf, polygon->m_vertices[i]);
        // Normals are directions, so they take the rotation without the translation.
        polygon->m_normals[i] = b2Mul(xf.q, polygon->m_normals[i]);
    }
    polygon->m_centroid = b2Mul(xf, polygon->m_centroid);
}

// Scale is left out on purpose of this test: syncStatic compares it separately, since a new scale
// alone rebuilds the shape on the shared body, while a new place gives the collider a body of its
// own.
bool samePlace(const BodyLink::WorldPose& a, const BodyLink::WorldPose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

// The address of the component's own joint handle, kept as the joint's user data so that
// SayGoodbye can null the handle. The handle must therefore stay at one address as long as the
// joint exists.
std::uintptr_t slotOf(b2Joint*& slot) {
    return reinterpret_cast<std::uintptr_t>(&slot);
}

// Tells every enabled component of `self` about `other`; stops if `self` is destroyed.
template <class Call>
void tellComponents(GameObject& self, Call call) {
    const auto& components = self.components();
    // The index and the size read anew each round keep the walk valid when a handler adds
    // components, which could invalidate iterators.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (self.isDestroyed()) return;
        Component* c = components[i].get();
        if (c->isActiveAndEnabled()) call(*c);
    }
}

// Wakes the bodies whose boxes overlap a fixture that just came in: Box2D leaves a contact
// between a sleeping body and a static one alone, so a trigger switched back on over a body
// at rest would otherwise never begin.
class WakeOverlapping final : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        // True asks Box2D to go on with the next fixture; false would end the query at the first
        // one.
        return true;
    }
};

void wakeAround(b2World& world, b2Fixture& fixture) {
    b2Body* own = fixture.GetBody();
    // Fixtures of a disabled body have no proxies in the broad phase, and GetAABB below needs one.
    // syncStatic calls this again once it has enabled the body.
    if (!own->IsEnabled()) return;
    if (own->GetType() != b2_staticBody) own->SetAwake(true);
    WakeOverlapping wake;
    for (int i = 0; i < fixture.GetShape()->GetChildCount(); ++i)
        world.QueryAABB(&wake, fixture.GetAABB(i));
}

// Box2D moves a body's inertia from its origin to its centre of mass by a subtraction: a small
// shape far from the origin loses its own inertia to rounding there, and Box2D's check of the
// result ends the game. Such a shape stays out of the simulation, as a degenerate one does.
constexpr float kMaxOffsetPerSize = 50;

// Compares squared lengths of the box's centre and diagonal. A circle of radius 0.5 has a 1 by 1
// box, so the limit is 50 * 50 * 2 = 5000 and its centre may lie about 70.7 from the body's
// origin.
bool steadyOnBody(const b2Shape& shape) {
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    const b2Vec2 size = box.upperBound - box.lowerBound;
    const b2Vec2 centre = box.GetCenter();
    return b2Dot(centre, centre) <= kMaxOffsetPerSize * kMaxOffsetPerSize * b2Dot(size, size);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Context& ctx) : ctx_(ctx), world_(b2Vec2(0, kGravity)) {
    world_.SetContactListener(&recorder_);
    // A handful of dynamic bodies: never let them doze off under a rope or hinge that changes.
    world_.SetAllowSleeping(false);
    world_.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    // Both static bodies sit at the origin, where world and local coordinates are the same: ropes
    // use connectedAnchor_ unchanged on ground_, and shared_ takes shapes already placed in world
    // space.
    ground_ = world_.CreateBody(&def);
    shared_ = world_.CreateBody(&def);
    ctx_.physicsPtr = this;
    // Components that woke before this world existed found no physicsPtr to register with, so the
    // scene is searched for them.
    if (ctx_.scenePtr)
        for (const auto& root : ctx_.scenePtr->roots()) adopt(*root);
}

// Resetting puts the world pointers back to null, so that a later HingeJoint2D::onDestroy, for
// one, does not call into a world that is gone, and another world can add the components again.
PhysicsWorld::~PhysicsWorld() {
    // The components outlive the Box2D world: leave them without handles.
    for (RigidBody2D* b : bodies_) b->rt_.reset();
    for (Collider2D* c : colliders_) c->rt_.reset();
    for (DistanceJoint2D* j : ropes_) j->rt_.reset();
    for (HingeJoint2D* h : hinges_) h->rt_.reset();
    for (BoxCollider3D* b : boxes_) b->rt_.reset();
    // Another world may have put itself in the context since, and its entry must stay.
    if (ctx_.physicsPtr == this) ctx_.physicsPtr = nullptr;
}

// Goes depth first through the object and its children, and skips a destroyed object together with
// its children. Components that have not woken are left to register in awake, and add ignores one
// that already has a world.
void PhysicsWorld::adopt(GameObject& object) {
    if (object.isDestroyed()) return;
    for (const auto& c : object.components()) {
        if (!c->awoken()) continue;
        if (auto* b = dynamic_cast<RigidBody2D*>(c.get())) add(*b);
        if (auto* col = dynamic_cast<Collider2D*>(c.get())) add(*col);
        if (auto* j = dynamic_cast<DistanceJoint2D*>(c.get())) add(*j);
        if (auto* h = dynamic_cast<HingeJoint2D*>(c.get())) add(*h);
        if (auto* box = dynamic_cast<BoxCollider3D*>(c.get())) add(*box);
    }
    for (const auto& child : object.children()) adopt(*child);
}

// ---- registration

int PhysicsWorld::fixtureCount() const {
    // Counts what Box2D holds: fixtures on disabled bodies and on the shared body are included,
    // while a collider whose shape was degenerate adds nothing.
    int n = 0;
    for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// Makes no Box2D body yet; the raised mark has the next syncBodies do that. Components of one
// object may wake in either order, so the link is made from both sides: here for colliders and
// joints registered earlier, and in their own add for a body registered earlier.
void PhysicsWorld::add(RigidBody2D& body) {
    auto& rt = *body.rt_;
    if (rt.world) return;
    GameObject& o = body.gameObject();
    rt.world = this;
    rt.sequence = nextSequence_++;
    rt.depth = depthOf(o);
    rt.mark.bind(changedBodies_, body);
    rt.mark.watch(o);
    rt.mark.raise();
    bodies_.push_back(&body);
    // Colliders and ropes of the object that woke first, or that had a body of their own.
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()))
            if (col->rt_->world == this && !col->rt_->rigid) attach(*col, body);
    for (DistanceJoint2D* j : ropes_)
        if (&j->gameObject() == &o && !j->rt_->rigid) j->rt_->rigid = &body;
    for (HingeJoint2D* h : hinges_)
        if (&h->gameObject() == &o && !h->rt_->rigid) h->rt_->rigid = &body;
}

// Turns a static collider into a part of a rigid body. The old fixture goes while rigid is still
// null, so destroyFixture does not mark the new body's mass as changed.
void PhysicsWorld::attach(Collider2D& collider, RigidBody2D& body) {
    auto& rt = *collider.rt_;
    destroyFixture(collider);
    rt.own.destroy(world_);
    rt.rigid = &body;
    // The body follows the object; its fixtures move with it.
    rt.mark.unwatch();
    rt.mark.raise();
    auto& list = body.rt_->colliders;
    // Keeps the body's list sorted by sequence: a collider numbered 4 goes between 2 and 7, even
    // when it is attached last.
    list.insert(std::upper_bound(list.begin(), list.end(), &collider,
                                 [](const Collider2D* a, const Collider2D* b) {
                                     return a->rt_->sequence < b->rt_->sequence;
                                 }),
                &collider);
}

void PhysicsWorld::remove(RigidBody2D& body) {
    eraseOne(bodies_, &body);
    for (DistanceJoint2D* j : ropes_)
        if (j->rt_->rigid == &body) j->rt_->rigid = nullptr;
    for (HingeJoint2D* h : hinges_) {
        if (h->rt_->rigid == &body) h->rt_->rigid = nullptr;
        // A hinge on another object may point here as its connected body. With the cached lookup
        // cleared, syncHinges searches again at the next step.
        if (h->rt_->connectedRigid == &body) {
            h->rt_->connectedObject = nullptr;
            h->rt_->connectedRigid = nullptr;
        }
    }
    // Its fixtures and joints go with it (SayGoodbye clears their handles); its colliders stay
    // on as static ones.
    body.rt_->link.destroy(world_);
    // Destroying the body has already cleared fixture and built through SayGoodbye, so the next
    // syncStatic builds these on the shared body without comparing an old pose. The list is part
    // of what reset discards, so the reset comes last.
    for (Collider2D* c : body.rt_->colliders) {
        c->rt_->rigid = nullptr;
        c->rt_->mark.raise();
    }
    body.rt_.reset();
}

void PhysicsWorld::add(Collider2D& collider) {
    auto& rt = *collider.rt_;
    if (rt.world) return;
    rt.world = this;
    rt.sequence = nextSequence_++;
    rt.slot = colliders_.size();
    colliders_.push_back(&collider);
    rt.mark.bind(changedColliders_, collider);
    rt.mark.raise();
    RigidBody2D* rb = collider.gameObject().getComponent<RigidBody2D>();
    if (rb && rb->rt_->world == this) attach(collider, *rb);
}

void PhysicsWorld::remove(Collider2D& collider) {
    auto& rt = *collider.rt_;
    // Removes in constant time by moving the last collider into the freed slot: with four listed,
    // removing slot 1 puts slot 3's collider there. This breaks registration order in colliders_,
    // so order has to come from sequence. The collider must be registered, since back() needs a
    // list that is not empty.
    Collider2D* last = colliders_.back();
    colliders_[rt.slot] = last;
    last->rt_->slot = rt.slot;
    colliders_.pop_back();
    if (rt.rigid) eraseOne(rt.rigid->rt_->colliders, &collider);
    // rigid is still set here, so destroyFixture can mark the body's mass for an update.
    destroyFixture(collider);
    rt.own.destroy(world_);
    collider.rt_.reset();
}

void PhysicsWorld::add(DistanceJoint2D& joint) {
    if (joint.rt_->world) return;
    joint.rt_->world = this;
    RigidBody2D* rb = joint.gameObject().getComponent<RigidBody2D>();
    // A body that exists but has not registered yet leaves rigid null; add(RigidBody2D&) fills it
    // in later.
    joint.rt_->rigid = rb && rb->rt_->world == this ? rb : nullptr;
    ropes_.push_back(&joint);
}

void PhysicsWorld::remove(DistanceJoint2D& joint) {
    eraseOne(ropes_, &joint);
    // The handle is null if the joint already fell with its body, so it is not destroyed twice.
    if (joint.rt_->joint) world_.DestroyJoint(joint.rt_->joint);
    joint.rt_.reset();
}

void PhysicsWorld::add(HingeJoint2D& joint) {
    if (joint.rt_->world) return;
    joint.rt_->world = this;
    RigidBody2D* rb = joint.gameObject().getComponent<RigidBody2D>();
    joint.rt_->rigid = rb && rb->rt_->world == this ? rb : nullptr;
    hinges_.push_back(&joint);
}

void PhysicsWorld::remove(HingeJoint2D& joint) {
    eraseOne(hinges_, &joint);
    if (joint.rt_->joint) world_.DestroyJoint(joint.rt_->joint);
    joint.rt_.reset();
}

void PhysicsWorld::add(BoxCollider3D& box) {
    if (box.rt_->world) return;
    box.rt_->world = this;
    // Boxes are appended with rising numbers and erased without reordering, so boxes_ stays sorted
    // by sequence. stepBoxTriggers relies on that for its binary search.
    box.rt_->sequence = nextBoxSequence_++;
    boxes_.push_back(&box);
}

void PhysicsWorld::remove(BoxCollider3D& box) {
    eraseOne(boxes_, &box);
    box.rt_.reset();
}

// Box2D calls this for joints destroyed along with a body, not for a direct DestroyJoint. Code
// that destroys a joint itself therefore has to clear the handle too.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    if (auto* slot = reinterpret_cast<b2Joint**>(joint->GetUserData().pointer)) *slot = nullptr;
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    if (auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer)) {
        // With built false as well, the collider's next sync makes a new fixture instead of taking
        // the null one for a degenerate shape.
        c->rt_->fixture = nullptr;
        c->rt_->built = false;
    }
}

// ---- the step

void PhysicsWorld::fixedStep(float dt) {
    syncBodies();
    syncColliders();
    // Must follow the colliders: adding or destroying a fixture can make Box2D work out the body's
    // mass from densities again, which would overwrite a mass set earlier.
    syncMasses();
    syncRopes();
    syncHinges();
    recorder_.clear();
    recorder_.beginStep();
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    recorder_.endStep();
    // Poses are written before the handlers run, so a handler reads the positions this step
    // produced.
    writeBack();
    dispatchContacts();
    stepBoxTriggers();
}

void PhysicsWorld::syncBodies() {
    // The settings a game may change at any time are looked at every step: there are few
    // bodies, and each look reads nothing but the component and its body.
    for (RigidBody2D* rb : bodies_) {
        b2Body* b = rb->rt_->link.body();
        if (!b) continue;
        const b2BodyType type = toBox2D(rb->bodyType);
        if (b->GetType() != type) {
            b->SetType(type);
            // SetType recomputes the mass from the densities, as SetFixedRotation does below, so
            // syncMasses has to apply the component's mass again.
            rb->rt_->massDirty = true;
        }
        if (b->GetLinearDamping() != rb->linearDamping) b->SetLinearDamping(rb->linearDamping);
        if (b->GetAngularDamping() != rb->angularDamping) b->SetAngularDamping(rb->angularDamping);
        if (b->GetGravityScale() != rb->gravityScale) b->SetGravityScale(rb->gravityScale);
        if (b->IsFixedRotation() != rb->fixedRotation) {
            b->SetFixedRotation(rb->fixedRotation);
            rb->rt_->massDirty = true;
        }
    }
    if (changedBodies_.empty()) return;
    // Marks enter this queue through the bind in add(RigidBody2D&), which is what makes the
    // unchecked cast of the owner right.
    inRegistrationOrder(changedBodies_, [](const ChangeMark* m) {
        return static_cast<const RigidBody2D*>(m->owner())->rt_->sequence;
    });
    for (ChangeMark* mark : changedBodies_) {
        mark->lower();
        syncBody(static_cast<RigidBody2D&>(*mark->owner()));
    }
    changedBodies_.clear();
}

void PhysicsWorld::syncBody(RigidBody2D& rb) {
    auto& rt = *rb.rt_;
    GameObject& o = rb.gameObject();
    const BodyLink::WorldPose pose = BodyLink::read(o);
    // Taken again at each sync, since the object may have a new parent and writeBack sorts by it.
    rt.depth = depthOf(o);
    const bool want = rb.simulated_ && rb.enabled() && pose.active && pose.withinReach();
    b2Body* b = rt.link.body();
    if (!b) {
        // A body is first made when it is wanted. After that, an unwanted body is only disabled,
        // so it keeps its fixtures and velocity for when it comes back.
        if (!want) return;
        b2BodyDef def;
        def.type = toBox2D(rb.bodyType);
        def.linearDamping = rb.linearDamping;
        def.angularDamping = rb.angularDamping;
        def.gravityScale = rb.gravityScale;
        def.fixedRotation = rb.fixedRotation;
        // A velocity set before the body existed takes the place of initialVelocity.
        const Vec2 v = rt.velocitySet ? rt.pendingVelocity : rb.initialVelocity;
        def.linearVelocity.Set(v.x, v.y);
        def.angularVelocity = rt.velocitySet ? rt.pendingAngularVelocity : 0;
        rt.link.create(world_, def, pose);
        rt.massDirty = true;
        // Its colliders were waiting for it.
        raiseColliders(rb);
    } else {
        if (!want) {
            if (b->IsEnabled()) b->SetEnabled(false);
            return;
        }
        rt.link.follow(pose);
        if (!b->IsEnabled()) {
            b->SetEnabled(true);
            b->SetAwake(true);
        }
    }
    // Box2D bodies have no scale, so the shapes must carry it. Raising the colliders lets
    // syncColliders, later in the same step, compare this scale with their builtScale.
    if (rt.scale != pose.scale) {
        rt.scale = pose.scale;
        raiseColliders(rb);
    }
}

void PhysicsWorld::raiseColliders(RigidBody2D& body) {
    for (Collider2D* c : body.rt_->colliders) c->rt_->mark.raise();
}

// Can be called without a fixture: built is cleared in either case, because a degenerate shape
// counts as built with a null fixture. A direct DestroyFixture does not reach SayGoodbye, so the
// handle is cleared here.
void PhysicsWorld::destroyFixture(Collider2D& collider) {
    auto& rt = *collider.rt_;
    if (rt.fixture) {
        b2Body* body = rt.fixture->GetBody();
        body->DestroyFixture(rt.fixture);
        rt.fixture = nullptr;
        if (rt.rigid) rt.rigid->rt_->massDirty = true;
    }
    rt.built = false;
}

void PhysicsWorld::buildFixture(Collider2D& collider, b2Body& body, Vec2 scale,
                                const BodyLink::WorldPose* place) {
    // The caller must have destroyed the old fixture, since the handle is overwritten. `place` is
    // null for a body that follows the object; on the shared body it gives the pose to work into
    // the shape itself.
    auto& rt = *collider.rt_;
    Collider2D::ShapeBuffer buffer;
    const b2Shape* shape = collider.makeShape(scale, buffer);
    // Recorded before the early return, so a shape refused at this scale counts as built and is
    // not tried again until its scale, shape or enabled state changes.
    rt.builtScale = scale;
    rt.built = true;
    rt.shapeChanged = false;
    rt.materialChanged = false;
    // The offset test concerns inertia, which a static body does not have, so it is made only for
    // a collider with a rigid body.
    if (!shape || (rt.rigid && !steadyOnBody(*shape))) return;
    if (place) {
        const b2Transform xf({place->position.x, place->position.y},
                             b2Rot(BodyLink::zAngle(place->rotation)));
        // The buffer has room for both kinds, and the returned pointer tells which one makeShape
        // filled. The move happens in place, so `shape` sees it.
        placeShape(&buffer.polygon, shape == &buffer.circle ? &buffer.circle : nullptr, xf);
    }
    b2FixtureDef def;
    def.shape = shape;
    def.friction = collider.friction_;
    def.restitution = collider.restitution_;
    def.density = collider.density_;
    def.isSensor = collider.isTrigger_;
    def.filter = collider.filter();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    // Box2D clones the shape, so the buffer on the stack need not outlive this call.
    rt.fixture = body.CreateFixture(&def);
    rt.builtDensity = collider.density_;
    if (rt.rigid) rt.rigid->rt_->massDirty = true;
    wakeAround(world_, *rt.fixture);
}

void PhysicsWorld::syncColliders() {
    if (changedColliders_.empty()) return;
    inRegistrationOrder(changedColliders_, [](const ChangeMark* m) {
        return static_cast<const Collider2D*>(m->owner())->rt_->sequence;
    });
    for (ChangeMark* mark : changedColliders_) {
        mark->lower();
        auto& c = static_cast<Collider2D&>(*mark->owner());
        if (c.rt_->rigid) {
            syncAttached(c);
        } else {
            syncStatic(c);
        }
    }
    changedColliders_.clear();
}

void PhysicsWorld::syncAttached(Collider2D& c) {
    auto& rt = *c.rt_;
    RigidBody2D& rb = *rt.rigid;
    b2Body* b = rb.rt_->link.body();
    if (!b) return;  // raised again when the body is made
    // The object's activity is not asked about here: syncBody disables the whole body for an
    // inactive object.
    const bool want = c.enabled();
    const Vec2 scale = rb.rt_->scale;
    if (rt.built && (!want || rt.builtScale != scale || rt.shapeChanged)) destroyFixture(c);
    if (want && !rt.built) {
        // A rebuild reads the current material and filter as well, so applyMaterial is needed only
        // for a fixture that stays.
        buildFixture(c, *b, scale);
    } else if (rt.fixture && rt.materialChanged && c.applyMaterial()) {
        rb.rt_->massDirty = true;
    }
}

// A collider without a rigid body has no fixture, a fixture fixed in place on the shared body, or
// a static body of its own. It gets its own body the first time a built shape is found at another
// place, and keeps it until it is attached to a rigid body, can touch nothing or is removed.
void PhysicsWorld::syncStatic(Collider2D& c) {
    auto& rt = *c.rt_;
    // Changing the mask or category raises the mark through setMaterial, so a collider leaves this
    // state without having to watch its object.
    if (c.touchesNothing()) {
        // Only there to be tapped: the picker finds it without the physics.
        rt.mark.unwatch();
        destroyFixture(c);
        rt.own.destroy(world_);
        return;
    }
    GameObject& o = c.gameObject();
    rt.mark.watch(o);
    const BodyLink::WorldPose pose = BodyLink::read(o);
    const bool want = c.enabled() && pose.active && pose.withinReach();
    if (b2Body* b = rt.own.body()) {
        if (!want) {
            if (b->IsEnabled()) b->SetEnabled(false);
            return;
        }
        // The pose comes before any rebuild, so that a new fixture gets its box at the new place,
        // where wakeAround looks for overlaps.
        rt.own.follow(pose);
        if (rt.built && (rt.builtScale != pose.scale || rt.shapeChanged)) destroyFixture(c);
        if (!rt.built) {
            buildFixture(c, *b, pose.scale);
        } else if (rt.fixture && rt.materialChanged) {
            c.applyMaterial();
        }
        if (!b->IsEnabled()) {
            b->SetEnabled(true);
            // A fixture built above while the body was disabled got no wake-up, because wakeAround
            // returns early for such a body.
            if (rt.fixture) wakeAround(world_, *rt.fixture);
        }
        return;
    }
    // On the shared body.
    if (!want) {
        // The shared body carries other colliders too and cannot be disabled for one of them. This
        // also clears built, so a collider that returns elsewhere does not count as moved and goes
        // back on the shared body.
        destroyFixture(c);
        return;
    }
    if (rt.built) {
        const bool moved = !samePlace(pose, rt.placed);
        if (!moved && rt.builtScale == pose.scale && !rt.shapeChanged) {
            if (rt.fixture && rt.materialChanged) c.applyMaterial();
            return;
        }
        destroyFixture(c);
        if (moved) {
            // A collider that moves once may move again (the floor under the player, a pooled
            // obstacle): from now on a body of its own follows it, so what touches it goes on
            // touching it as it moves, as Box2D keeps a contact across a body's move.
            b2BodyDef def;
            def.type = b2_staticBody;
            rt.own.create(world_, def, pose);
            buildFixture(c, *rt.own.body(), pose.scale);
            return;
        }
    }
    // Reached for a first build, or when the scale or shape changed without a move. The pose is
    // now part of the shape's coordinates, so `placed` must record it for the next comparison.
    buildFixture(c, *shared_, pose.scale, &pose);
    rt.placed = pose;
}

void PhysicsWorld::syncMasses() {
    for (RigidBody2D* rb : bodies_) {
        auto& rt = *rb->rt_;
        b2Body* b = rt.link.body();
        if (!b || (!rt.massDirty && rt.appliedMass == rb->mass)) continue;
        rt.massDirty = false;
        rt.appliedMass = rb->mass;
        // Starts again from the densities, so that an earlier scaling is not scaled once more. For
        // a mass of 0 or less, or a body that is not dynamic, this result stands.
        b->ResetMassData();
        if (rb->mass <= 0 || b->GetType() != b2_dynamicBody) continue;
        b2MassData data;
        b->GetMassData(&data);
        // Scaling every density alike keeps the centre and scales the inertia with the mass.
        const float k = data.mass > 0 ? rb->mass / data.mass : 1;
        // If the densities give mass 2 and inertia 0.5 and the component asks for 6, k is 3 and
        // the inertia becomes 1.5. When the densities give no mass, k is 1 and the inertia stays.
        data.mass = rb->mass;
        data.I *= k;
        b->SetMassData(&data);
    }
}

// Ropes are looked at in each step because their settings are plain values that raise no mark;
// hinges are handled the same way.
void PhysicsWorld::syncRopes() {
    for (DistanceJoint2D* j : ropes_) {
        auto& rt = *j->rt_;
        b2Body* b = rt.rigid ? rt.rigid->rt_->link.body() : nullptr;
        const bool want = b && j->isActiveAndEnabled();
        const Vec2 scale = rt.rigid ? rt.rigid->rt_->scale : Vec2{1, 1};
        // The body has no scale of its own, so an anchor of (0.5, 1) at scale (2, 2) is tied at
        // (1, 2).
        const Vec2 local{j->anchor.x * scale.x, j->anchor.y * scale.y};
        // The floor of b2_linearSlop keeps std::clamp's lower bound from exceeding its upper one.
        // With distance 3 and minDistance 0, a rope gets the limits [b2_linearSlop, 3] and a rod
        // gets [3, 3].
        const float length = std::max(j->distance_, b2_linearSlop);
        const float shortest =
            j->maxDistanceOnly ? std::clamp(j->minDistance, b2_linearSlop, length) : length;
        if (rt.joint) {
            auto* dj = static_cast<b2DistanceJoint*>(rt.joint);
            // A joint's bodies and anchors cannot be changed once it exists, so such a change
            // destroys it and the code below makes another. Lengths are adjusted on the live
            // joint.
            if (!want || dj->GetBodyB() != b || rt.builtConnectedAnchor != j->connectedAnchor_ ||
                rt.builtLocalAnchor != local || rt.builtRope != j->maxDistanceOnly) {
                world_.DestroyJoint(rt.joint);
                rt.joint = nullptr;
            } else if (dj->GetMaxLength() != length || dj->GetMinLength() != shortest) {
                // Each setter clamps against the other limit: move the one in the way first.
                // Only what changed is set, since each setter drops its limit's warm start.
                if (length < dj->GetMinLength()) {
                    // Shortening a rod from 4 to 2: while the lower limit is still 4,
                    // SetMaxLength(2) would be clamped to 4.
                    dj->SetMinLength(shortest);
                    dj->SetMaxLength(length);
                } else {
                    // Lengthening a rod from 4 to 6 needs the upper limit first, since
                    // SetMinLength(6) would be clamped to 4.
                    if (dj->GetMaxLength() != length) dj->SetMaxLength(length);
                    if (dj->GetMinLength() != shortest) dj->SetMinLength(shortest);
                }
                // SetLength also clears the joint's main impulse, the one that holds a rod, so a
                // rod is left out.
                if (j->maxDistanceOnly) dj->SetLength(length);
            }
        }
        if (!want || rt.joint) continue;
        b2DistanceJointDef def;
        def.bodyA = ground_;
        def.bodyB = b;
        def.localAnchorA.Set(j->connectedAnchor_.x, j->connectedAnchor_.y);
        def.localAnchorB.Set(local.x, local.y);
        def.length = length;
        def.minLength = shortest;
        def.maxLength = length;
        def.stiffness = 0;
        def.damping = 0;
        def.userData.pointer = slotOf(rt.joint);
        rt.joint = world_.CreateJoint(&def);
        rt.builtConnectedAnchor = j->connectedAnchor_;
        rt.builtLocalAnchor = local;
        rt.builtRope = j->maxDistanceOnly;
    }
}

void PhysicsWorld::syncHinges() {
    for (HingeJoint2D* h : hinges_) {
        auto& rt = *h->rt_;
        b2Body* own = rt.rigid ? rt.rigid->rt_->link.body() : nullptr;
        GameObject* other = h->connectedBody.get();
        // The lookup is repeated when connectedBody gives another object, and in each step as long
        // as no registered body was found, so a body added later is picked up.
        if (other != rt.connectedObject || !rt.connectedRigid) {
            RigidBody2D* found = other ? other->getComponent<RigidBody2D>() : nullptr;
            rt.connectedObject = other;
            rt.connectedRigid = found && found->rt_->world == this ? found : nullptr;
        }
        RigidBody2D* otherRb = other && !other->isDestroyed() ? rt.connectedRigid : nullptr;
        b2Body* connected = otherRb ? otherRb->rt_->link.body() : nullptr;
        // Box2D asserts that the two bodies of a joint differ, so a hinge tied to its own body
        // makes no joint.
        const bool want = own && connected && own != connected && h->isActiveAndEnabled();
        Vec2 localOwn, localOther;
        if (want) {
            const Vec2 s = rt.rigid->rt_->scale;
            const Vec2 so = otherRb->rt_->scale;
            localOwn = {h->anchor.x * s.x, h->anchor.y * s.y};
            localOther = {h->connectedAnchor.x * so.x, h->connectedAnchor.y * so.y};
        }
        const float lower = h->lowerAngle * kDegToRad;
        const float upper = h->upperAngle * kDegToRad;
        if (rt.joint) {
            auto* rj = static_cast<b2RevoluteJoint*>(rt.joint);
            if (!want || rj->GetBodyA() != connected || rj->GetBodyB() != own ||
                rt.builtAnchor != localOwn || rt.builtConnectedAnchor != localOther ||
                rt.builtCollision != h->enableCollision) {
                world_.DestroyJoint(rt.joint);
                rt.joint = nullptr;
            } else {
                if (rj->IsLimitEnabled() != h->useLimits) rj->EnableLimit(h->useLimits);
                if (rj->GetLowerLimit() != lower || rj->GetUpperLimit() != upper)
                    rj->SetLimits(lower, upper);
            }
        }
        if (!want || rt.joint) continue;
        // Taken once and kept while the hinge stays registered. If the connected body is at 10
        // degrees and this one at 40, the reference is 30, and limits of -20 and 20 allow a
        // relative angle of 10 to 50, also for a joint made again later in another pose.
        if (!rt.haveReference) {
            rt.referenceAngle = own->GetAngle() - connected->GetAngle();
            rt.haveReference = true;
        }
        b2RevoluteJointDef def;
        // Box2D measures the joint's angle as body B's minus body A's, so this body must be B for
        // the limits to count its own turn.
        def.bodyA = connected;
        def.bodyB = own;
        def.localAnchorA.Set(localOther.x, localOther.y);
        def.localAnchorB.Set(localOwn.x, localOwn.y);
        def.referenceAngle = rt.referenceAngle;
        def.enableLimit = h->useLimits;
        def.lowerAngle = lower;
        def.upperAngle = upper;
        def.collideConnected = h->enableCollision;
        def.userData.pointer = slotOf(rt.joint);
        rt.joint = world_.CreateJoint(&def);
        rt.builtAnchor = localOwn;
        rt.builtConnectedAnchor = localOther;
        rt.builtCollision = h->enableCollision;
    }
}

void PhysicsWorld::writeBack() {
    moved_.clear();
    for (RigidBody2D* rb : bodies_) {
        const b2Body* b = rb->rt_->link.body();
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        if (rb->rt_->link.bodyMoved()) moved_.push_back({rb->rt_->depth, rb});
    }
    if (moved_.empty()) return;
    // Parents first: writing a parent moves its children, whose own poses come after.
    std::stable_sort(moved_.begin(), moved_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, rb] : moved_) rb->rt_->link.writeTo(rb->gameObject());
    // What was just written is what physics knows: these bodies need no look for it.
    for (auto& [depth, rb] : moved_) {
        rb->rt_->link.noteObject(rb->gameObject());
        rb->rt_->mark.lower();
    }
    // Lowering a mark leaves it in the queue, so lowered ones are taken out here. Bodies that were
    // raised but are not in moved_ keep their place and are looked at in the next step.
    std::erase_if(changedBodies_, [](const ChangeMark* m) { return !m->raised(); });
}

void PhysicsWorld::dispatchContacts() {
    // Ends first: a handler that hears of a begin already knows what let go in the same step.
    const auto& ended = recorder_.ended();
    for (std::size_t i = 0; i < ended.size(); ++i) {
        // The locked pointers keep both objects in memory through both calls, even if a handler
        // destroys one of them.
        const auto a = ended[i].a.lock();
        const auto b = ended[i].b.lock();
        if (!a || !b || a->isDestroyed() || b->isDestroyed()) continue;
        auto tell = [](GameObject& self, GameObject& other) {
            if (self.isDestroyed()) return;
            tellComponents(self, [&](Component& c) { c.onCollisionEnd2D(Collision2D{&other}); });
        };
        tell(*a, *b);
        // Only the receiver is checked, so b still hears of the contact when a's handler has just
        // destroyed a.
        tell(*b, *a);
    }
    const auto& begun = recorder_.begun();
    for (std::size_t i = 0; i < begun.size(); ++i) {
        const auto a = begun[i].a.lock();
        const auto b = begun[i].b.lock();
        // Checked again for each entry, since the handlers called so far may have destroyed
        // objects recorded later in the list.
        if (!a || !b || a->isDestroyed() || b->isDestroyed()) continue;
        const bool trigger = begun[i].trigger;
        auto tell = [trigger](GameObject& self, GameObject& other) {
            if (self.isDestroyed()) return;
            tellComponents(self, [&](Component& c) {
                if (trigger) {
                    c.onTriggerEnter2D(other);
                } else {
                    c.onCollisionBegin2D(Collision2D{&other});
                }
            });
        };
        tell(*a, *b);
        tell(*b, *a);
    }
}

void PhysicsWorld::stepBoxTriggers() {
    // With no boxes left but old pairs remaining, the rest still runs once, to empty overlapping_.
    if (boxes_.empty() && overlapping_.empty()) return;
    struct Placed {
        BoxCollider3D* box;
        Vec3 min, max;
    };
    std::vector<Placed> placed;
    placed.reserve(boxes_.size());
    for (BoxCollider3D* box : boxes_) {
        // A box that is switched off drops out of the pairs, so switching it on again inside
        // another box counts as a new entry.
        if (!box->isActiveAndEnabled()) continue;
        Placed p{box, {}, {}};
        box->worldBounds(p.min, p.max);
        placed.push_back(p);
    }
    std::vector<std::pair<unsigned long long, unsigned long long>> now;
    std::vector<std::pair<std::weak_ptr<GameObject>, std::weak_ptr<GameObject>>> entered;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        for (std::size_t k = i + 1; k < placed.size(); ++k) {
            const Placed& q = placed[k];
            if (&p.box->gameObject() == &q.box->gameObject()) continue;
            // Boxes that merely touch do not overlap: x ranges 0 to 1 and 1 to 2 meet at 1, and >=
            // rejects them.
            if (p.min.x >= q.max.x || q.min.x >= p.max.x || p.min.y >= q.max.y ||
                q.min.y >= p.max.y || p.min.z >= q.max.z || q.min.z >= p.max.z)
                continue;
            // Boxes are listed in registration order, so `now` comes out sorted.
            const std::pair key{p.box->rt_->sequence, q.box->rt_->sequence};
            // Boxes numbered 1, 2 and 5 that all overlap give (1,2), (1,5), (2,5), the order the
            // binary search needs in the next step. Pairs are of boxes, so an object with two
            // boxes can be told twice about the same other object.
            now.push_back(key);
            if (!std::binary_search(overlapping_.begin(), overlapping_.end(), key))
                entered.emplace_back(p.box->gameObject().weak_from_this(),
                                     q.box->gameObject().weak_from_this());
        }
    }
    // Stored before any handler runs. The handlers are called after the walk over boxes_ has ended
    // and work from weak references, so they may add or remove boxes.
    overlapping_ = std::move(now);
    for (const auto& [wa, wb] : entered) {
        const auto a = wa.lock();
        const auto b = wb.lock();
        if (!a || !b) continue;
        if (!a->isDestroyed()) tellComponents(*a, [&](Component& c) { c.onTriggerEnter3D(*b); });
        if (!b->isDestroyed()) tellComponents(*b, [&](Component& c) { c.onTriggerEnter3D(*a); });
    }
}

}  // namespace tolvaro

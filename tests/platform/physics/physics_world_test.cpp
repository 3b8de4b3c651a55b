/*
 * Runs small JSON scenes through the physics for a set number of frames and checks what the
 * objects are told and where they and their Box2D bodies end up. Events are read from the
 * ContactProbe components in a scene, poses and settings from its objects, fixtures and bodies. A
 * moved object or a changed setting is looked at in Box2D after a further frames() call, because
 * the step carries it over. Expected falls follow Box2D's order, speed first and then position: n
 * steps of 1/60 s drop 9.81 / 3600 * n * (n + 1) / 2, which is 4.99 m for 60 steps.
 */
#include "platform/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics_test_scene.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/body_link.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/physics/box_collider_3d.hpp"
#include "platform/physics/circle_collider_2d.hpp"
#include "platform/physics/distance_joint_2d.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"

namespace tolvaro {
namespace {

// Depth is left out: the anchors it is compared with have no z.
float distance2D(Vec3 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ---- contacts

const char* const kLanding = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider2D", "size": [40, 1]}, {"type": "ContactProbe"}]},
  {"name": "Crate", "position": [0, 2, 0], "components": [
    {"type": "RigidBody2D", "fixedRotation": true},
    {"type": "BoxCollider2D", "size": [0.5, 0.5], "offset": [-0.5, 0]},
    {"type": "BoxCollider2D", "size": [0.5, 0.5], "offset": [0.5, 0]},
    {"type": "ContactProbe"}]},
  {"name": "Ball", "position": [8, 1, 0], "components": [
    {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.25},
    {"type": "ContactProbe"}]}
]})";

// The crate falls 1.75 m to rest at y = 0.25, which takes about 36 steps, so 120 leave time to
// settle. Its fixedRotation keeps the two boxes level; a tilt would let one land before the other
// and break the check for equal frames.
TEST(PhysicsContacts, EachContactThatBeginsIsToldOnceToBothSides) {
    PhysicsTestScene s(kLanding);
    s.frames(120);
    // The crate's two boxes touch down in the same step: two contacts, two calls each side.
    const auto& crate = s.probe("Crate").heard;
    // A fatal check, because the next lines index both entries.
    ASSERT_EQ(crate.size(), 2u);
    EXPECT_EQ(crate[0].what, "collision:Ground");
    EXPECT_EQ(crate[1].what, "collision:Ground");
    EXPECT_EQ(crate[0].frame, crate[1].frame);
    EXPECT_EQ(s.probe("Ball").names(), std::vector<std::string>{"collision:Ground"});
    auto ground = s.probe("Ground").names();
    // The ball has 0.75 m to fall and the crate 1.75 m, so the ground hears of them at different
    // times. Sorting keeps the check to what was told and how often, leaving the order out.
    std::sort(ground.begin(), ground.end());
    EXPECT_EQ(ground,
              (std::vector<std::string>{"collision:Ball", "collision:Crate", "collision:Crate"}));
    EXPECT_NEAR(s.object("Crate").position().y, 0.25f, 0.02f);

    // Resting on the ground begins nothing more.
    s.frames(120);
    EXPECT_EQ(s.probe("Crate").heard.size(), 2u);
    EXPECT_EQ(s.probe("Ground").heard.size(), 3u);
}

// A ball that bounces leaves the ground and lands again: each landing begins a contact, each
// take-off ends one, on both sides and in that order; lying still ends nothing.
TEST(PhysicsContacts, ACollisionThatStopsTouchingEndsOnBothSides) {
    PhysicsTestScene s(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider2D", "size": [40, 1], "restitution": 0.6}, {"type": "ContactProbe"}]},
      {"name": "Ball", "position": [0, 2, 0], "components": [
        {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.25, "restitution": 0.6},
        {"type": "ContactProbe"}]}
    ]})");
    // The first fall takes 0.6 s and each bounce keeps 0.6 of the speed, so the bouncing adds up
    // to at most 0.6 * (1 + 2 * 1.5) = 2.4 s. The 4 s run here therefore ends with the ball lying
    // on the ground, its last contact still open.
    s.frames(240);
    const ContactProbe& ball = s.probe("Ball");
    ASSERT_GE(ball.heard.size(), 2u);
    // Every landing but the last is followed by a take-off before the next landing.
    ASSERT_EQ(ball.ended.size(), ball.heard.size() - 1);
    // Entry i of ended belongs to landing i, so its frame must lie between landings i and i + 1.
    // Reading heard[i + 1] stays in range because ended is one shorter than heard.
    for (std::size_t i = 0; i < ball.ended.size(); ++i) {
        EXPECT_EQ(ball.ended[i].what, "collision:Ground");
        EXPECT_GE(ball.ended[i].frame, ball.heard[i].frame);
        EXPECT_LE(ball.ended[i].frame, ball.heard[i + 1].frame);
    }
    EXPECT_EQ(s.probe("Ground").ended.size(), ball.ended.size());

    // Taken out of the simulation, the resting ball ends nothing.
    s.frames(120);
    const std::size_t ends = ball.ended.size();
    // Disabling a Box2D body destroys its contacts and reports them to the contact listener as
    // ended. That end comes from leaving the simulation and not from a take-off, so the probe must
    // not hear of it.
    s.get<RigidBody2D>("Ball").setSimulated(false);
    s.frames(5);
    EXPECT_EQ(ball.ended.size(), ends);
}

// B starts with a gap of 2 m to A and comes at 6 m/s, so it arrives after about 20 of the 60
// steps. Where the filter lets the two collide, A's probe hears it; otherwise B passes through and
// nothing is heard.
TEST(PhysicsContacts, FilteringDecidesWhatCollides) {
    struct Case {
        const char* name;
        const char* filterA;
        const char* filterB;
        bool collide;
    };
    // An equal group other than zero decides alone: negative keeps the shapes apart, positive
    // makes them collide even with A's maskBits at 0. Without a common group the bits decide, and
    // each side's mask must contain the other's category: in the last case A's mask 1 and B's
    // category 2 share no bit, so 1 & 2 = 0.
    const Case cases[] = {
        {"same negative group", R"("groupIndex": -2)", R"("groupIndex": -2)", false},
        {"same positive group", R"("groupIndex": 3, "maskBits": 0)", R"("groupIndex": 3)", true},
        {"no group", R"("groupIndex": 0)", R"("groupIndex": 0)", true},
        {"mask leaves the other out", R"("categoryBits": 2, "maskBits": 1)", R"("categoryBits": 2)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = std::string(R"({"objects": [
          {"name": "A", "position": [0, 0, 0], "components": [
            {"type": "RigidBody2D", "gravityScale": 0},
            {"type": "BoxCollider2D", "size": [1, 1], )") +
                                 c.filterA + R"(},
            {"type": "ContactProbe"}]},
          {"name": "B", "position": [3, 0, 0], "components": [
            {"type": "RigidBody2D", "gravityScale": 0, "initialVelocity": [-6, 0]},
            {"type": "BoxCollider2D", "size": [1, 1], )" +
                                 c.filterB + R"(}]}
        ]})";
        PhysicsTestScene s(json);
        s.frames(60);
        EXPECT_EQ(!s.probe("A").heard.empty(), c.collide);
    }
}

const char* const kCoin = R"({"objects": [
  {"name": "Coin", "position": [0, 0, 0], "components": [
    {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "ContactProbe"}]},
  {"name": "Player", "position": [0, 3, 0], "components": [
    {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]},
    {"type": "ContactProbe"}]}
]})";

// The player ends at 3 - 4.99 = -1.99, below the coin's lower edge at -0.5. A trigger that pushed
// back would hold it up or slow it, and the position would miss the free fall value.
TEST(PhysicsContacts, TriggersTellBothSidesAndPushNothing) {
    PhysicsTestScene s(kCoin);
    s.frames(60);
    EXPECT_EQ(s.probe("Player").names(), std::vector<std::string>{"trigger:Coin"});
    EXPECT_EQ(s.probe("Coin").names(), std::vector<std::string>{"trigger:Player"});
    // Straight through, as in free fall.
    EXPECT_NEAR(s.object("Player").position().y, 3 - 9.81f / 3600 * 60 * 61 / 2, 1e-3f);
}

// One handler destroys the coin and the other takes the player out of the simulation, both from
// within the report of the same contact. Telling the second side must therefore not depend on the
// first side still being in the world.
TEST(PhysicsContacts, HandlersMayChangeTheWorld) {
    PhysicsTestScene s(kCoin);
    GameObject& coin = s.object("Coin");
    GameObject& player = s.object("Player");
    // The handler captures a reference to the coin, which is dead once it has run. The checks
    // below therefore read the player's probe only and do not touch the coin again.
    s.probe("Coin").onContact = [&](GameObject&) { s.engine.scene().destroyImmediate(coin); };
    s.probe("Player").onContact = [&](GameObject&) {
        player.getComponent<RigidBody2D>()->setSimulated(false);
    };
    s.frames(1);
    EXPECT_EQ(s.world->fixtureCount(), 2);
    s.frames(59);
    // Whichever side came first, the other still heard of the contact.
    EXPECT_EQ(s.probe("Player").names(), std::vector<std::string>{"trigger:Coin"});
    // The coin's fixture is gone. The one left is the player's, which stays on its body while that
    // body is out of the simulation.
    EXPECT_EQ(s.world->fixtureCount(), 1);
    const float stopped = player.position().y;
    // The player's lower edge meets the top of the coin at y = 0.75 with a speed near 6.6 m/s, or
    // 0.11 m a step. Stopped in the step of the contact, it stays well above 0; a switch that came
    // late would let it fall on.
    EXPECT_GT(stopped, 0.0f);
    s.frames(10);
    EXPECT_EQ(player.position().y, stopped);
}

const char* const kZone = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider2D", "size": [20, 1]}]},
  {"name": "Crate", "position": [0, 0.25, 0], "components": [
    {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
  {"name": "Zone", "position": [0, 0.5, 0], "components": [
    {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}, {"type": "ContactProbe"}]}
]})";

// The crate lies still inside the zone all the time, so nothing moves into the trigger when it is
// enabled. The overlap must be found from the enabling alone, once for each time it is switched
// on, and must not be repeated while the crate stays there.
TEST(PhysicsContacts, DisabledTriggerIsSilentAndFiresAgainWhenEnabled) {
    PhysicsTestScene s(kZone);
    auto& zone = s.get<BoxCollider2D>("Zone");
    zone.setEnabled(false);
    s.frames(90);  // the crate has come to rest
    EXPECT_TRUE(s.probe("Zone").heard.empty());
    EXPECT_NEAR(s.get<RigidBody2D>("Crate").velocity().y, 0.0f, 1e-3f);

    zone.setEnabled(true);
    s.frames(2);
    EXPECT_EQ(s.probe("Zone").names(), std::vector<std::string>{"trigger:Crate"});

    zone.setEnabled(false);
    s.frames(30);
    EXPECT_EQ(s.probe("Zone").heard.size(), 1u);
    zone.setEnabled(true);
    s.frames(2);
    EXPECT_EQ(s.probe("Zone").names(),
              (std::vector<std::string>{"trigger:Crate", "trigger:Crate"}));
    s.frames(30);
    EXPECT_EQ(s.probe("Zone").heard.size(), 2u);
}

// ---- the scene and the bodies

TEST(PhysicsSync, MovingAParentMovesTheStaticShapesBelowIt) {
    PhysicsTestScene s(R"({"objects": [
      {"name": "Karnwell", "children": [
        {"name": "Ledge", "position": [2, 1, 3], "components": [
          {"type": "BoxCollider2D", "size": [2, 0.5]}]}]}
    ]})");
    auto& ledge = s.get<BoxCollider2D>("Karnwell/Ledge");
    // Asks the Box2D fixture and not the collider, so it shows where the physics has the shape.
    // The fixture is fetched anew on each call because a move may give the collider another one.
    auto solidAt = [&](float x, float y) { return ledge.fixture()->TestPoint({x, y}); };
    GameObject& root = s.object("Karnwell");
    // Moved once, and then in every step: the shape is where the ledge is each time.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        s.frames(1);
        const Vec3 at = ledge.gameObject().position();
        if (step == 0) {
            EXPECT_TRUE(solidAt(at.x + 0.9f, at.y + 0.2f));
            EXPECT_FALSE(solidAt(at.x, at.y + 0.3f));
        } else {
            // Turned a quarter: 0.5 across, 2 high.
            EXPECT_TRUE(solidAt(at.x + 0.2f, at.y + 0.9f));
            EXPECT_FALSE(solidAt(at.x + 0.3f, at.y));
        }
        EXPECT_FALSE(solidAt(at.x - 6, at.y));
        // Moved after the checks, so that the frame of the next round has to carry it over. The
        // first move takes the ledge from (2, 1) to (4, 0): its offset (2, 1) turned by 90 degrees
        // is (-1, 2), added to (5, -2).
        root.setPosition({5.0f + static_cast<float>(step), -2, 0});
        root.setRotation(Quat::eulerZ(90));
    }
}

// Follows one stone through three kinds of change: poses written by the simulation, a position set
// on the stone itself, and a move and scale of its parent. World values are compared throughout,
// since the parent's rotation of 30 degrees and scale of 2 make the local ones differ.
TEST(PhysicsSync, SimulatedBodiesWriteTheirPoseAndFollowTheGamesMoves) {
    PhysicsTestScene s(R"({"objects": [
      {"name": "Holder", "position": [10, 5, 2], "rotation": 30, "scale": [2, 2, 1],
       "children": [
        {"name": "Stone", "position": [1, 0, 0.5], "components": [
          {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.1}]}]}
    ]})");
    GameObject& holder = s.object("Holder");
    GameObject& stone = s.object("Holder/Stone");
    // The stone starts at (10 + 2 * cos 30, 5 + 2 * sin 30) = (11.73, 6): its local x of 1 is
    // scaled by 2 and then turned by the parent.
    const Vec3 start = stone.position();
    s.frames(30);
    const b2Body* body = s.get<RigidBody2D>("Holder/Stone").body();
    const Vec3 now = stone.position();
    EXPECT_NEAR(now.x, body->GetPosition().x, 1e-4f);
    EXPECT_NEAR(now.y, body->GetPosition().y, 1e-4f);
    EXPECT_NEAR(now.x, start.x, 1e-4f);
    EXPECT_NEAR(start.y - now.y, 9.81f / 3600 * 30 * 31 / 2, 1e-3f);
    // Depth is not simulated: 2 from the parent plus 0.5 of its own must survive each pose that is
    // written.
    EXPECT_FLOAT_EQ(now.z, 2.5f);
    // The local values follow through the parent's rotation and scale.
    const Vec3 back = holder.transformPoint(stone.localPosition());
    EXPECT_NEAR(back.x, now.x, 1e-4f);
    EXPECT_NEAR(back.y, now.y, 1e-4f);
    EXPECT_FLOAT_EQ(s.get<CircleCollider2D>("Holder/Stone").fixture()->GetShape()->m_radius, 0.2f);

    // A pool puts the stone somewhere else: it goes on from there, still falling.
    const float fallSpeed = body->GetLinearVelocity().y;
    stone.setPosition({-20, 7, 2.5f});
    s.frames(1);
    EXPECT_NEAR(stone.position().x, -20.0f, 1e-4f);
    EXPECT_NEAR(stone.position().y, 7 + (fallSpeed - 9.81f / 60) / 60, 1e-3f);

    // Moving or scaling the parent carries the stone along and rebuilds its shape.
    holder.setPosition(holder.position() + Vec3{100, 0, 0});
    holder.setLocalScale({3, 3, 1});
    // Read after both changes and before the step, since scaling the parent moves the stone as
    // well: its distance from the holder grows from wherever the fall had taken it.
    const Vec3 carried = stone.position();
    s.frames(1);
    EXPECT_NEAR(stone.position().x, carried.x, 1e-3f);
    // The body is fetched again here, so the check does not rest on the pointer taken before the
    // scaling.
    EXPECT_NEAR(s.get<RigidBody2D>("Holder/Stone").body()->GetPosition().x, carried.x, 1e-3f);
    EXPECT_LT(stone.position().y, carried.y);
    EXPECT_FLOAT_EQ(s.get<CircleCollider2D>("Holder/Stone").fixture()->GetShape()->m_radius, 0.3f);
}

TEST(PhysicsSync, BodiesUnderSimulatedParentsKeepTheirOwnPoses) {
    // The arm woke before the torso and is then put under it: the torso's pose must be
    // written first, or writing it would drag the arm off its body.
    PhysicsTestScene s(R"({"objects": [
      {"name": "Arm", "position": [1, 5, 0], "components": [
        {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [1, 0.3], "groupIndex": -1},
        {"type": "HingeJoint2D", "connectedBody": "Torso", "anchor": [-0.5, 0],
         "connectedAnchor": [0.5, 0]}]},
      {"name": "Torso", "position": [0, 5, 0], "components": [
        {"type": "RigidBody2D", "initialVelocity": [3, 0]},
        {"type": "BoxCollider2D", "size": [1, 2], "groupIndex": -1}]}
    ]})");
    GameObject& arm = s.object("Arm");
    // Parented before the first frame, so each step so far of the test runs with the arm below the
    // torso. From here on its path is Torso/Arm.
    arm.setParent(&s.object("Torso"));
    const b2Body* body = s.get<RigidBody2D>("Torso/Arm").body();
    for (int frame = 0; frame < 60; ++frame) {
        s.frames(1);
        // The body may not exist before the first step has run, so a null from above is looked up
        // again after it.
        if (!body) body = s.get<RigidBody2D>("Torso/Arm").body();
        // Checked after each frame and fatally, because one pose written in the wrong order shows
        // as the torso's movement in that step: at 3 m/s that is up to 0.05 m, far above the
        // tolerance.
        ASSERT_NEAR(arm.position().x, body->GetPosition().x, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(arm.position().y, body->GetPosition().y, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(BodyLink::zAngle(arm.rotation()), body->GetAngle(), 1e-4f);
    }
    // Shows that the pair really fell, so the comparisons above were not made on bodies at rest.
    EXPECT_LT(arm.position().y, 1.0f);
}

// Three ways of leaving the simulation must behave alike: the body's own switch, the object and
// its parent. Each case is a function taking true to join and false to leave, so the same steps
// run for all of them.
TEST(PhysicsSync, LeavingTheSimulationFreezesAndComingBackStartsFromTheObject) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, bool)> setIn;
    };
    const Case cases[] = {
        {"simulated switch",
         [](GameObject& o, bool in) { o.getComponent<RigidBody2D>()->setSimulated(in); }},
        {"object inactive", [](GameObject& o, bool in) { o.setActive(in); }},
        {"parent inactive", [](GameObject& o, bool in) { o.parent()->setActive(in); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene s(R"({"objects": [
          {"name": "Group", "children": [
            {"name": "Ball", "position": [0, 10, 0], "components": [
              {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.2}]}]}
        ]})");
        GameObject& ball = s.object("Group/Ball");
        auto& rb = s.get<RigidBody2D>("Group/Ball");
        s.frames(30);
        c.setIn(ball, false);
        // One frame lets the step see the change before the position is noted. From then on it
        // must stay exactly the same, which is why the comparison has no tolerance.
        s.frames(1);
        const Vec3 frozen = ball.position();
        s.frames(30);
        EXPECT_EQ(ball.position(), frozen);
        // The body is kept and only disabled, so rb.body() can be used here and again after the
        // return.
        EXPECT_FALSE(rb.body()->IsEnabled());

        // Moved while still outside. The return must start from this position and not write back
        // the pose the disabled body has kept.
        ball.setPosition({3, 20, 0});
        c.setIn(ball, true);
        s.frames(1);
        EXPECT_TRUE(rb.body()->IsEnabled());
        EXPECT_NEAR(ball.position().x, 3.0f, 1e-5f);
        EXPECT_LT(ball.position().y, 20.0f);
        // One step drops 0.003 m from rest, or about 0.085 m if the 4.9 m/s of the first 30 steps
        // is kept. The limit accepts both and still excludes a return to the old place near y = 9.
        EXPECT_GT(ball.position().y, 19.8f);
    }
}

// The crate is copied while its own body is live, so the copy must get a new body and not share
// that one. The mass of 3 applies to the whole body: with two boxes on it, GetMass() must still
// give 3 for both original and copy.
TEST(PhysicsSync, CopiesGetBodiesOfTheirOwn) {
    PhysicsTestScene s(R"({"objects": [
      {"name": "Crate", "position": [0, 5, 0], "components": [
        {"type": "RigidBody2D", "mass": 3}, {"type": "BoxCollider2D", "size": [1, 1]},
        {"type": "BoxCollider2D", "size": [1, 1], "offset": [1, 0]}]}
    ]})");
    s.frames(10);
    GameObject& crate = s.object("Crate");
    GameObject& copy = s.engine.scene().instantiate(crate, {20, 5, 0}, Quat::identity());
    const float crateY = crate.position().y;
    s.frames(1);
    EXPECT_EQ(s.world->bodyCount(), 2);
    auto* copied = copy.getComponent<RigidBody2D>();
    ASSERT_NE(copied->body(), nullptr);
    EXPECT_NE(copied->body(), crate.getComponent<RigidBody2D>()->body());
    EXPECT_FLOAT_EQ(copied->body()->GetMass(), 3.0f);
    EXPECT_FLOAT_EQ(crate.getComponent<RigidBody2D>()->body()->GetMass(), 3.0f);
    EXPECT_LT(copy.position().y, 5.0f);
    EXPECT_NEAR(copy.position().x, 20.0f, 1e-4f);
    EXPECT_LT(crate.position().y, crateY);

    s.engine.scene().destroyImmediate(copy);
    // No frame is run before this check: destroying the object at once must also take its body out
    // of the world at once.
    EXPECT_EQ(s.world->bodyCount(), 1);
}

/// Destroys (or deactivates) its object as it wakes, before the components after it wake.
class EndsItsObjectOnWake final : public ComponentOf<EndsItsObjectOnWake> {
  public:
    bool destroy = true;
    void awake() override {
        if (destroy) {
            ctx().scene().destroyImmediate(gameObject());
        } else {
            gameObject().setActive(false);
        }
    }
};

TEST(PhysicsSync, AColliderWhoseObjectEndsWhileItWakesNeverJoinsTheWorld) {
    // A copy made during a frame whose waking ends it: its collider must not stay listed in
    // the world once the object is freed at the end of the frame.
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        // The template sits on a shelf that never wakes; its copies are roots and do.
        PhysicsTestScene s(R"({"objects": [{"name": "Shelf", "active": false, "children": [
            {"name": "Template"}]}]})");
        GameObject& templ = s.object("Shelf/Template");
        // Added before the body and the collider, so that it wakes before them and ends the object
        // while they have yet to wake.
        templ.addComponent<EndsItsObjectOnWake>()->destroy = destroy;
        templ.addComponent<RigidBody2D>();
        templ.addComponent<BoxCollider2D>();
        s.frames(2);
        // A baseline: the template is below an inactive shelf, so it adds nothing to the world and
        // later counts can come only from the copy.
        EXPECT_EQ(s.world->colliderCount(), 0u);
        EXPECT_EQ(s.world->bodyCount(), 0);
        GameObject& copy = s.engine.scene().instantiate(templ, {1, 1, 0}, Quat::identity());
        // Read before the next frame, while even the destroyed copy has not yet been freed.
        EXPECT_FALSE(copy.activeInHierarchy());
        // Runs past the end of the frame that frees the object, so a collider left in the world's
        // list would still be counted, or used, in the steps that follow.
        s.frames(3);
        EXPECT_EQ(s.world->colliderCount(), 0u);
        EXPECT_EQ(s.world->bodyCount(), 0);
    }
}

// Parents scaled by `scale` `levels` times, with `leaf` (an object's JSON) innermost.
std::string scaledParents(int levels, const char* scale, const std::string& leaf) {
    // Each level adds one opening part and one closing part, so the brackets match for any count,
    // and 0 levels give the leaf alone. With 3 levels of 1e6 the scales multiply to 1e18 and the
    // innermost parent lies near 1e6 + 1e12 + 1e18.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += std::string(R"({"name": "p", "position": [)") + scale + ", " + scale +
                R"(, 0], "scale": [)" + scale + ", " + scale + R"(, 1], "children": [)";
        close += "]}";
    }
    return open + leaf + close;
}

TEST(PhysicsSync, ShapesAndPosesFloatsCannotHoldStayOutOfTheSimulation) {
    // Box2D ends the game on a mass, an inertia or a position that overflowed or rounded
    // away: each of these stays out, as a degenerate shape does, and the rest plays on.
    const std::string body = R"({"type": "RigidBody2D"}, )";
    // A float ends near 3.4e38. Scaling a side by 1e18 scales the inertia at equal density by
    // 1e72, and 8 levels put the body near 1e48, so both overflow. In the far shapes precision is
    // lost: the box's inertia about its own centre is some 6e12 times smaller than the part due to
    // its offset of 10000, and a float keeps about 7 digits.
    const struct {
        const char* what;
        std::string object;
    } cases[] = {
        {"a box scaled by 1e18 through its parents",
         scaledParents(
             3, "1e6",
             R"({"name": "Odd", "components": [)" + body + R"({"type": "BoxCollider2D"}]})")},
        {"a body placed at infinity by its parents",
         scaledParents(
             8, "1e6",
             R"({"name": "Odd", "components": [)" + body + R"({"type": "CircleCollider2D"}]})")},
        {"a small box far from its body's origin",
         R"({"name": "Odd", "components": [)" + body +
             R"({"type": "BoxCollider2D", "size": [0.01, 0.01], "offset": [10000, 0]}]})"},
        {"a small circle far from its body's origin",
         R"({"name": "Odd", "components": [)" + body +
             R"({"type": "CircleCollider2D", "radius": 0.01, "offset": [0, -3000]}]})"},
        {"a small polygon far from its body's origin",
         R"({"name": "Odd", "components": [)" + body +
             R"({"type": "PolygonCollider2D", "points": [[10000, 0], [10000.1, 0], [10000, 0.1]]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsTestScene s(R"({"objects": [)" + c.object + R"(,
          {"name": "Fine", "components": [)" +
                           body + R"({"type": "BoxCollider2D", "offset": [2, 0]}]}]})");
        s.frames(3);
        GameObject* odd = s.engine.scene().find("Odd");
        ASSERT_NE(odd, nullptr);
        // Asked for by the common base, because the cases use boxes, circles and a polygon.
        const Collider2D* collider = odd->getComponent<Collider2D>();
        ASSERT_NE(collider, nullptr);
        // A null fixture is how a collider shows that it is not in the simulation. The object and
        // the component themselves remain.
        EXPECT_EQ(collider->fixture(), nullptr);
        const b2Fixture* fine = s.get<BoxCollider2D>("Fine").fixture();
        ASSERT_NE(fine, nullptr);
        EXPECT_LT(fine->GetBody()->GetPosition().y, 0.0f);  // Falls as usual.
    }
}

TEST(PhysicsSync, StaticShapesShareABodyUntilTheyMove) {
    PhysicsTestScene s(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider2D", "size": [20, 1]}]},
      {"name": "Post", "position": [-6, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [0.5, 3]}]},
      {"name": "Coin", "position": [3, 1, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]},
      {"name": "Ball", "position": [0, 2, 0], "components": [
        {"type": "RigidBody2D", "initialVelocity": [2, 0]},
        {"type": "CircleCollider2D", "radius": 0.25}, {"type": "ContactProbe"}]}
    ]})");
    s.frames(1);
    // The three static shapes have fixtures but add nothing to this count, so it rises by one for
    // each of them that moves and gets its own body.
    EXPECT_EQ(s.world->bodyCount(), 1);  // the ball's
    EXPECT_EQ(s.world->fixtureCount(), 4);
    // A coin put somewhere else gets a body of its own, there.
    s.object("Coin").setPosition({-3, 1, 0});
    s.frames(1);
    EXPECT_EQ(s.world->bodyCount(), 2);
    EXPECT_TRUE(s.get<CircleCollider2D>("Coin").fixture()->TestPoint({-3, 1}));
    // The floor follows the ball as it lands and rolls on: one touch all along.
    for (int frame = 0; frame < 90; ++frame) {
        // The floor is moved in each of the 90 frames. If a move replaced its fixture, the contact
        // would begin anew each time and the probe would hear many collisions instead of one.
        s.object("Floor").setPosition({s.object("Ball").position().x, -0.5f, 0});
        s.frames(1);
    }
    EXPECT_EQ(s.world->bodyCount(), 3);
    EXPECT_EQ(s.probe("Ball").names(), std::vector<std::string>{"collision:Floor"});
    EXPECT_NEAR(s.object("Ball").position().y, 0.25f, 0.02f);
    // The post has not moved: its shape must be untouched by the coin and the floor leaving the
    // shared body. It is 3 high around y = 0, so 1.4 is just below its top at 1.5.
    EXPECT_TRUE(s.get<BoxCollider2D>("Post").fixture()->TestPoint({-6, 1.4f}));
}

TEST(PhysicsSync, ASettingChangedAtAnyTimeTakesEffectInTheNextStep) {
    PhysicsTestScene s(R"({"objects": [
      {"name": "Ledge", "components": [{"type": "BoxCollider2D", "size": [2, 0.5]}]},
      {"name": "Crate", "position": [5, 0, 0], "components": [
        {"type": "RigidBody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]}]}
    ]})");
    auto& ledge = s.get<BoxCollider2D>("Ledge");
    auto& crate = s.get<BoxCollider2D>("Crate");
    struct Case {
        const char* setting;
        std::function<void()> change;
        std::function<bool()> tookEffect;
    };
    // The cases build on each other and must keep their order. A size of 6 makes (2.9, 0) solid,
    // the offset lifts that to (2.9, 3), and the angle then turns the box about its own centre at
    // (0, 3), so it reaches from y = 0 to 6 and covers 5.9. A density of 3 gives the 1 by 1 crate
    // a mass of 3, and doubling its width gives 6.
    const Case cases[] = {
        {"size",
         [&] {
             ledge.setSize({6, 0.5f});
         },
         [&] {
             return ledge.fixture()->TestPoint({2.9f, 0});
         }},
        {"offset",
         [&] {
             ledge.setOffset({0, 3});
         },
         [&] {
             return ledge.fixture()->TestPoint({2.9f, 3});
         }},
        {"angle", [&] { ledge.setAngle(90); },
         [&] {
             return ledge.fixture()->TestPoint({0, 5.9f});
         }},
        {"friction", [&] { ledge.setFriction(0.9f); },
         [&] { return ledge.fixture()->GetFriction() == 0.9f; }},
        {"trigger", [&] { ledge.setTrigger(true); }, [&] { return ledge.fixture()->IsSensor(); }},
        {"group", [&] { ledge.setGroupIndex(-4); },
         [&] { return ledge.fixture()->GetFilterData().groupIndex == -4; }},
        {"density of a body's shape", [&] { crate.setDensity(3); },
         [&] { return crate.fixture()->GetBody()->GetMass() == 3.0f; }},
        {"size of a body's shape",
         [&] {
             crate.setSize({2, 1});
         },
         [&] { return crate.fixture()->GetBody()->GetMass() == 6.0f; }},
    };
    s.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Checked before the change as well, so that a condition which already held cannot pass
        // for an effect of the setting.
        EXPECT_FALSE(c.tookEffect());
        c.change();
        s.frames(1);
        EXPECT_TRUE(c.tookEffect());
    }
}

// A mask or a category of 0 rules out any contact, so such a collider gets no fixture but still
// answers containsPoint(). Setting the bits later must bring it into the simulation, and clearing
// them must take it out again, each within one step.
TEST(PhysicsSync, AColliderThatTouchesNothingIsLeftToThePicker) {
    PhysicsTestScene s(R"({"objects": [
      {"name": "Button", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true, "maskBits": 0},
        {"type": "ContactProbe"}]},
      {"name": "Ball", "position": [0, 3, 0], "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "initialVelocity": [0, -3]},
        {"type": "CircleCollider2D", "radius": 0.25}]}
    ]})");
    auto& button = s.get<BoxCollider2D>("Button");
    s.frames(1);
    EXPECT_EQ(button.fixture(), nullptr);
    EXPECT_EQ(s.world->fixtureCount(), 1);
    // The box is 4 by 1 around (0, 1), so it reaches to x = 2 and y = 1.5, and the point lies just
    // inside. The answer has to come from the object's transform, as there is no fixture to ask.
    EXPECT_TRUE(button.containsPoint({1.9f, 1.4f}));
    // Moved about while out of the simulation, it is where its object is once it joins.
    s.object("Button").setPosition({0, 0.5f, 0});
    button.setMaskBits(0xFFFF);
    s.frames(1);
    ASSERT_NE(button.fixture(), nullptr);
    EXPECT_TRUE(button.fixture()->TestPoint({1.9f, 0.9f}));
    // The ball has come down to 2.9 by now and touches the button's top at y = 1 when its centre
    // is at 1.25. At 3 m/s that takes about 33 steps.
    s.frames(60);
    EXPECT_EQ(s.probe("Button").names(), std::vector<std::string>{"trigger:Ball"});
    button.setCategoryBits(0);
    s.frames(1);
    EXPECT_EQ(button.fixture(), nullptr);
}

// ---- joints

const char* const kArm = R"({"objects": [
  {"name": "Torso", "position": [0, 5, 0], "components": [
    {"type": "RigidBody2D", "bodyType": "static"},
    {"type": "BoxCollider2D", "size": [1, 2], "groupIndex": -1}]},
  {"name": "Arm", "position": [1, 5, 0], "components": [
    {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [1, 0.3], "groupIndex": -1},
    {"type": "HingeJoint2D", "connectedBody": "Torso", "anchor": [-0.5, 0],
     "connectedAnchor": [0.5, 0]}]}
]})";

// The torso is static, so the pin stays at (0.5, 5), where the anchors of both bodies meet at the
// start. The arm and the torso share a negative group; without it their boxes, which touch at x =
// 0.5, would collide and disturb the swing.
TEST(PhysicsJoints, DisabledHingeLetsGoAndEnabledHoldsAgain) {
    PhysicsTestScene s(kArm);
    GameObject& arm = s.object("Arm");
    auto& hinge = s.get<HingeJoint2D>("Arm");
    const Vec2 pin{0.5f, 5};
    s.frames(120);
    EXPECT_EQ(s.world->jointCount(), 1);
    EXPECT_LT(distance2D(arm.transformPoint({-0.5f, 0, 0}), pin), 0.05f);

    hinge.setEnabled(false);
    s.frames(90);
    EXPECT_EQ(s.world->jointCount(), 0);
    // Free for 90 steps, the arm falls about 11 m, while a hinge that still held would keep it
    // within half a metre of the pin.
    EXPECT_LT(arm.position().y, -2.0f);

    // Position and rotation are put back before the hinge is enabled, so that its anchors meet
    // again and it does not have to pull the arm up over several metres.
    arm.setPosition({1, 5, 0});
    arm.setRotation(Quat::identity());
    hinge.setEnabled(true);
    s.frames(120);
    EXPECT_EQ(s.world->jointCount(), 1);
    EXPECT_LT(distance2D(arm.transformPoint({-0.5f, 0, 0}), pin), 0.05f);
}

// The hero starts at (4, 7), exactly 5 from the anchor at (0, 10), so neither joint has an error
// to correct at first. A rope limits only the largest distance, while a rod keeps the distance in
// both directions. With no connected body, the connected anchor is a point in the world.
TEST(PhysicsJoints, RopeAndRodHoldWhileBeingShortened) {
    struct Case {
        const char* name;
        bool rope;
    };
    for (const Case& c : {Case{"rope", true}, Case{"rod", false}}) {
        SCOPED_TRACE(c.name);
        PhysicsTestScene s(std::string(R"({"objects": [
          {"name": "Hero", "position": [4, 7, 0], "components": [
            {"type": "RigidBody2D", "initialVelocity": [0, 6]},
            {"type": "CircleCollider2D", "radius": 0.2},
            {"type": "DistanceJoint2D", "connectedAnchor": [0, 10], "distance": 5,
             "maxDistanceOnly": )") +
                           (c.rope ? "true" : "false") + "}]}]}");
        GameObject& hero = s.object("Hero");
        auto& rope = s.get<DistanceJoint2D>("Hero");
        auto& rb = s.get<RigidBody2D>("Hero");
        const Vec2 anchor{0, 10};
        // The most by which the hero has been nearer to the anchor than the joint's length. A rope
        // must let this grow; a rod is held to 0.05 inside the loop.
        float slack = 0;
        for (int frame = 0; frame < 300; ++frame) {
            // Held for the first 150 frames: 5 m down to 2 m, then let swing.
            if (frame < 150) rope.setDistance(rope.distance() - 0.02f);
            s.frames(1);
            const float d = distance2D(hero.position(), anchor);
            slack = std::max(slack, rope.distance() - d);
            ASSERT_LT(d, rope.distance() + 0.05f) << "frame " << frame;
            if (!c.rope) {
                ASSERT_GT(d, rope.distance() - 0.05f) << "frame " << frame;
            }
            const Vec2 v = rb.velocity();
            // Shortening the joint adds speed to the swing, but a speed beyond this would mean
            // that the joint throws the hero about instead of guiding him.
            ASSERT_LT(std::hypot(v.x, v.y), 40.0f) << "frame " << frame;
        }
        // Thrown up towards the anchor, a rope goes slack at first; a rod never does.
        if (c.rope) {
            EXPECT_GT(slack, 0.2f);
        }
        EXPECT_EQ(s.world->jointCount(), 1);

        rope.setEnabled(false);
        s.frames(1);
        EXPECT_EQ(s.world->jointCount(), 0);
        // The new anchor is 1.41 away from the hero, within the new length of 1.5. The joint
        // therefore comes back without a jerk, and for the rope the limit is reached only once he
        // falls.
        rope.setConnectedAnchor({hero.position().x + 1, hero.position().y + 1});
        rope.setDistance(1.5f);
        rope.setEnabled(true);
        s.frames(60);
        EXPECT_EQ(s.world->jointCount(), 1);
        EXPECT_LT(distance2D(hero.position(), rope.connectedAnchor()), 1.55f);
    }
}

// ---- 3D boxes

TEST(PhysicsBoxTriggers, BeginningToOverlapTellsBothSidesOnce) {
    // The world comes after the scene here: it takes on what already woke.
    PhysicsTestScene s(R"({"objects": [
      {"name": "Gate", "position": [0, 0, 0], "components": [
        {"type": "BoxCollider3D", "size": [1, 4, 1]}, {"type": "ContactProbe"}]},
      {"name": "Runner", "position": [-3, 0, 0], "components": [
        {"type": "BoxCollider3D", "size": [1, 1, 1]}, {"type": "ContactProbe"}]}
    ]})",
                       false);
    GameObject& runner = s.object("Runner");
    // Moves the runner along x, with y and z set to 0, and runs one step, since overlaps are
    // looked for once a step. Both boxes are 1 wide, so they overlap while x is between -1 and 1.
    auto walk = [&](float x) {
        runner.setPosition({x, 0, 0});
        s.frames(1);
    };
    walk(-2);
    EXPECT_TRUE(s.probe("Gate").heard.empty());
    walk(-0.5f);
    walk(0);
    walk(0.5f);
    // Three steps in a row overlapped, at -0.5, 0 and 0.5, but only the first of them began the
    // overlap.
    EXPECT_EQ(s.probe("Gate").names(), std::vector<std::string>{"trigger3d:Runner"});
    EXPECT_EQ(s.probe("Runner").names(), std::vector<std::string>{"trigger3d:Gate"});
    // Leaving must clear the pair, or coming back would be taken for the same overlap and not be
    // told.
    walk(2);
    walk(0);
    EXPECT_EQ(s.probe("Gate").heard.size(), 2u);

    // Out of line in depth, or disabled: no overlap.
    walk(2);
    // In line along x and y, but 5 away in z, where each box reaches only 0.5 from its centre.
    runner.setPosition({0, 0, 5});
    s.frames(1);
    s.get<BoxCollider3D>("Gate").setEnabled(false);
    // This also brings z back to 0, so the boxes now coincide and only the disabled gate keeps the
    // count at 2. Enabling it without any movement then begins the third overlap.
    walk(0);
    EXPECT_EQ(s.probe("Gate").heard.size(), 2u);
    s.get<BoxCollider3D>("Gate").setEnabled(true);
    s.frames(1);
    EXPECT_EQ(s.probe("Runner").heard.size(), 3u);
}

// ---- determinism

const char* const kRagdoll = R"({"objects": [
  {"name": "Ground", "position": [0, -1, 0], "components": [
    {"type": "BoxCollider2D", "size": [60, 1]},
    {"type": "PolygonCollider2D", "points": [[3, 0.5], [6, 0.5], [6, 2]]}]},
  {"name": "Torso", "position": [0, 4, 0], "components": [
    {"type": "RigidBody2D", "mass": 2}, {"type": "BoxCollider2D", "size": [0.5, 1], "groupIndex": -1},
    {"type": "DistanceJoint2D", "connectedAnchor": [2, 9], "distance": 5.5}]},
  {"name": "Head", "position": [0, 4.8, 0], "components": [
    {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.3, "groupIndex": -1},
    {"type": "HingeJoint2D", "connectedBody": "Torso", "connectedAnchor": [0, 0.5],
     "anchor": [0, -0.3], "useLimits": true, "lowerAngle": -30, "upperAngle": 30}]},
  {"name": "Leg", "position": [0, 3.2, 0], "components": [
    {"type": "RigidBody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.6], "groupIndex": -1},
    {"type": "HingeJoint2D", "connectedBody": "Torso", "connectedAnchor": [0, -0.5],
     "anchor": [0, 0.3]}]},
  {"name": "Ball", "position": [1, 8, 0], "components": [
    {"type": "RigidBody2D", "initialVelocity": [2, 0]},
    {"type": "CircleCollider2D", "radius": 0.4, "restitution": 0.5}]}
]})";

// The two worlds are stepped in turn within one process, so state shared between them would show
// as a difference, as would any order that depends on addresses. The scene mixes hinges, angle
// limits, a rope, a slope and a bouncing ball, so that small differences grow over the 10 s.
TEST(PhysicsDeterminism, IdenticalWorldsGiveIdenticalBits) {
    PhysicsTestScene a(kRagdoll);
    PhysicsTestScene b(kRagdoll);
    const char* names[] = {"Torso", "Head", "Leg", "Ball"};
    for (int frame = 0; frame < 600; ++frame) {
        // A press held for one second out of every two shortens the rope.
        for (PhysicsTestScene* s : {&a, &b}) {
            auto& rope = s->get<DistanceJoint2D>("Torso");
            // Sixty frames shorten the rope from 5.5 to 5.5 - 60 * 0.02 = 4.3. Frame 60 of each
            // 120 sets it back, so the length does not shrink from one press to the next.
            if (frame % 120 < 60) rope.setDistance(rope.distance() - 0.02f);
            if (frame % 120 == 60) rope.setDistance(5.5f);
            s->frames(1);
        }
    }
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Vec3 pa = a.object(name).position(), pb = b.object(name).position();
        const Quat qa = a.object(name).rotation(), qb = b.object(name).rotation();
        // Compares the bytes, since equality of floats is looser: it takes 0 and -0 for the same.
        EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0);
        EXPECT_EQ(std::memcmp(&qa, &qb, sizeof qa), 0);
    }
    // The ball started at x = 1, so this rules out two worlds that agree only because nothing
    // moved.
    EXPECT_NE(a.object("Ball").position().x, 1.0f);
}

}  // namespace
}  // namespace tolvaro

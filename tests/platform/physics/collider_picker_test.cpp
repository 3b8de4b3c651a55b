/*
 * Asks a ColliderPicker which object lies under a viewport point and compares the answer's name,
 * or null, with the expected one. Each test builds a PhysicsTestScene, runs at least one frame and
 * turns world points into viewport points with at(). Picks made right after a move, with no frame
 * in between, show that the answer follows the objects' present transforms and not the last
 * physics step.
 */
#include "platform/physics/collider_picker.hpp"

#include <gtest/gtest.h>

#include "physics_test_scene.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/render/camera.hpp"

namespace tolvaro {
namespace {

// The camera sees x from -16/9*5 to +16/9*5 and y from -5 to 5; each column of the scene
// shows one rule.
const char* const kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "orthographicSize": 5}]},
  {"name": "FarA", "position": [-6, 0, 5], "components": [
    {"type": "BoxCollider2D", "size": [2, 2]}]},
  {"name": "NearA", "position": [-6, 0, 1], "components": [
    {"type": "CircleCollider2D", "radius": 1}]},
  {"name": "FirstB", "position": [-3, 0, 2], "components": [
    {"type": "BoxCollider2D", "size": [2, 2]}]},
  {"name": "SecondB", "position": [-3, 0, 2], "components": [
    {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}]},
  {"name": "WorldC", "position": [0, 0, -9.8], "components": [
    {"type": "BoxCollider2D", "size": [2, 2]}]},
  {"name": "Interface", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [{"type": "BoxCollider2D", "size": [48, 48]}]}]},
  {"name": "VisibleD", "position": [3, 0, 5], "components": [
    {"type": "PolygonCollider2D", "points": [[-1, -1], [1, -1], [0, 1]]}]},
  {"name": "HiddenD", "active": false, "position": [3, 0, 0], "components": [
    {"type": "BoxCollider2D", "size": [2, 2]}]},
  {"name": "HolderD", "position": [3, 0, 0], "children": [
    {"name": "HiddenChildD", "position": [0, 0, -1], "components": [
      {"type": "BoxCollider2D", "size": [2, 2]}]}]},
  {"name": "OffD", "position": [3, 0, 0], "components": [
    {"type": "BoxCollider2D", "size": [2, 2]}]},
  {"name": "TurnedE", "position": [6, 0, 0], "rotation": 45, "scale": [2, 1, 1], "components": [
    {"type": "BoxCollider2D", "size": [1, 1]}]}
]})";

// Viewport coordinates of a world point on the camera's view.
Vec2 at(float x, float y) {
    // Half the view is 5 * 16 / 9 = 8.89 wide and 5 high, so (-6, 0) gives (0.1625, 0.5). This
    // holds only for a camera at x = 0, y = 0 with orthographicSize 5, as both scenes here have.
    return {(x / (5 * 16.0f / 9) + 1) / 2, (y / 5 + 1) / 2};
}

TEST(ColliderPicker, PicksTheTopmostColliderUnderThePointer) {
    PhysicsTestScene s(kScene);
    // Only the parent is switched off: HiddenChildD stays active itself and must be passed over
    // because of HolderD.
    s.object("HolderD").setActive(false);
    s.get<BoxCollider2D>("OffD").setEnabled(false);
    s.frames(1);
    ColliderPicker picker;
    struct Case {
        const char* rule;
        Vec2 world;
        const char* expected;
    };
    // (-5.1, 0.9) is in FarA's square but 1.27 from NearA's centre, outside its radius of 1.
    // TurnedE reaches 1 along its 45 degree axis and 0.5 across it: (6.6, 0.6) lies 0.85 along and
    // 0 across, so inside, while (6.9, 0.1) lies 0.71 along and 0.57 across, so outside.
    const Case cases[] = {
        {"nearer before farther", {-6, 0}, "NearA"},
        {"farther where the nearer is not", {-5.1f, 0.9f}, "FarA"},
        {"a tie goes to the later, triggers count", {-3, 0}, "SecondB"},
        {"interface before a nearer world object", {0, 0}, "Button"},
        {"world object outside the interface element", {0, 0.95f}, "WorldC"},
        {"inactive and disabled are passed over", {3, -0.5f}, "VisibleD"},
        {"outside the triangle", {3.9f, 0.9f}, nullptr},
        {"inside the turned, stretched box", {6.6f, 0.6f}, "TurnedE"},
        {"in its bounds but outside the turned box", {6.9f, 0.1f}, nullptr},
        {"nothing", {7.5f, 4}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const GameObject* got = picker.pick(s.engine.scene(), at(c.world.x, c.world.y));
        if (c.expected) {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->name(), c.expected);
        } else {
            // The streamed message is evaluated only when the check fails, so name() is not called
            // on null.
            EXPECT_EQ(got, nullptr) << got->name();
        }
    }
}

TEST(ColliderPicker, TestsWhereObjectsAreNowNotWhereThePhysicsSawThem) {
    PhysicsTestScene s(kScene);
    s.frames(1);
    GameObject& far = s.object("FarA");
    // No frame follows this move, so a pick that relied on the last step would still find the
    // square around (-6, 0).
    far.setPosition({6, -3, 0});
    ColliderPicker picker;
    const GameObject* got = picker.pick(s.engine.scene(), at(6, -3.5f));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name(), "FarA");
    EXPECT_EQ(picker.pick(s.engine.scene(), at(-5.1f, 0.9f)), nullptr);
}

TEST(ColliderPicker, ABodyMovedAfterTheStepIsFoundWhereItIsNow) {
    PhysicsTestScene s(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5}]},
      {"name": "Crate", "components": [
        {"type": "RigidBody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]}]}
    ]})");
    s.frames(2);
    ColliderPicker picker;
    ASSERT_NE(picker.pick(s.engine.scene(), at(0.3f, 0.3f)), nullptr);
    s.object("Crate").setPosition({4, 2, 0});
    EXPECT_EQ(picker.pick(s.engine.scene(), at(0.3f, 0.3f)), nullptr);
    EXPECT_NE(picker.pick(s.engine.scene(), at(4.3f, 2.3f)), nullptr);
    // The step has to take the new position over from the object. Writing the body's old pose back
    // would return the crate to the origin.
    s.frames(1);
    EXPECT_NE(picker.pick(s.engine.scene(), at(4.3f, 2.3f)), nullptr);
}

}  // namespace
}  // namespace tolvaro

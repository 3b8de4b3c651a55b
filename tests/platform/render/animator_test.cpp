/*
 * Checks how an Animator drives an object's position, rotation, scale and sprite texture from
 * timed keys given in scene text. Each test builds its own engine fixture; the first three load
 * the shared door scene, call play on a state and advance the clock in steps of a sixtieth of a
 * second before reading the object back. The last expects badly ordered keys to be refused while
 * the scene loads, before anything plays.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_error.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "render_test_support.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// The door stands at (1, 2, 0), away from the first key of "open" and "bob", so a test can tell an
// untouched object from one that a state has moved. In "open" the position keys end at 0.5 s while
// rotation and scale run to 1 s, so one track must hold its last key while the others go on.
constexpr const char* kScene = R"({"objects": [
    {"name": "door", "position": [1, 2, 0], "components": [
        {"type": "SpriteRenderer"},
        {"type": "Animator", "states": [
            {"name": "open", "position": [{"time": 0, "value": [0, 0, 0]},
                                         {"time": 0.5, "value": [3, 0, 0]}],
             "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}],
             "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 4, 1]}]},
            {"name": "bob", "loop": true,
             "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]},
                          {"time": 1, "value": [0, 0, 0]}]},
            {"name": "blink", "loop": true, "sprite": [{"time": 0, "texture": null},
                                                        {"time": 0.1, "texture": null},
                                                        {"time": 0.2, "texture": null}]}]}]}]})";

TEST(AnimatorTest, AMissingStateLogsAnErrorAndLeavesTheObjectAlone) {
    EngineFixture fx;
    fx.loadSceneText(kScene);
    GameObject* door = fx.find("door");
    auto* animator = door->getComponent<Animator>();
    animator->play("slam");
    EXPECT_EQ(fx.captured.count("'door' has no animation state 'slam'"), 1);
    EXPECT_EQ(fx.captured.countLevel(LogLevel::Error), 1);
    EXPECT_FALSE(animator->isPlaying());
    fx.step(10);
    EXPECT_EQ(door->localPosition(), Vec3(1, 2, 0));
}

TEST(AnimatorTest, KeysInterpolateAndAStateThatDoesNotLoopHoldsItsLastKey) {
    EngineFixture fx;
    fx.loadSceneText(kScene);
    GameObject* door = fx.find("door");
    auto* animator = door->getComponent<Animator>();
    animator->play("open");
    EXPECT_EQ(door->localPosition(), Vec3(0, 0, 0)) << "the first key applies at once";
    fx.step(15);  // a quarter second
    // A quarter second is half of the 0.5 s position track, 3 * 0.5 = 1.5, but only a quarter of
    // the 1 s rotation track, 90 * 0.25 = 22.5.
    EXPECT_NEAR(door->localPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(door->localRotation().zAngleDegrees(), 22.5f, 1e-3f);
    fx.step(105);  // two seconds in all
    EXPECT_NEAR(door->localPosition().x, 3, 1e-5f);
    EXPECT_NEAR(door->localRotation().zAngleDegrees(), 90, 1e-3f);
    EXPECT_NEAR(door->localScale().y, 4, 1e-5f);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(animator->currentState(), "open");
}

TEST(AnimatorTest, LoopingStatesWrapAndSpriteKeysSwapTheTexture) {
    EngineFixture fx;
    fx.loadSceneText(kScene);
    GameObject* door = fx.find("door");
    auto* animator = door->getComponent<Animator>();
    animator->play("bob");
    fx.step(90);  // 1.5 s: half way through the second cycle, at the top
    EXPECT_NEAR(door->localPosition().y, 1, 1e-3f);
    EXPECT_TRUE(animator->isPlaying());

    const TextureRef a = makeTexture(1, 1, [](int, int) { return Rgba{1, 0, 0, 255}; });
    const TextureRef b = makeTexture(1, 1, [](int, int) { return Rgba{2, 0, 0, 255}; });
    // Found by its place in the scene's list, so reordering the states in kScene breaks this. The
    // scene leaves the textures null; they have to be filled in before play, which applies the
    // first key at once.
    AnimationState& blink = animator->states[2];
    // Two frames; the last key repeats the first and marks the end of the cycle.
    blink.sprite[0].texture = a;
    blink.sprite[1].texture = b;
    blink.sprite[2].texture = a;
    animator->play("blink");
    auto* sprite = door->getComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->texture, a);
    // Texture keys do not blend: between the keys at 0.1 s and 0.2 s the earlier one holds.
    fx.step(9);  // 0.15 s
    EXPECT_EQ(sprite->texture, b);
    fx.step(6);  // 0.25 s: wrapped to 0.05 s
    EXPECT_EQ(sprite->texture, a);
}

TEST(AnimatorTest, KeysGoingBackInTimeFailTheSceneLoad) {
    EngineFixture fx;
    EXPECT_THROW(fx.loadSceneText(R"({"objects": [{"name": "x", "components": [
        {"type": "Animator", "states": [{"name": "s", "position": [
            {"time": 1, "value": [0, 0]}, {"time": 0.5, "value": [1, 0]}]}]}]}]})"),
                 SceneError);
}

}  // namespace
}  // namespace tolvaro::test

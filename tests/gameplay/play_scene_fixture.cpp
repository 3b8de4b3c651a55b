/*
 * Starts the "Main" scene for the tests and gives them short ways to reach its objects by name,
 * read labels and tints, and drive a run. `startRun` has to come first for anything that needs a
 * run in progress. `carryTo` then moves the ragdoll along without physics, and `letGo` hands it
 * back to the simulation.
 */
#include "gameplay/play_scene_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "gameplay/player_script.hpp"
#include "gameplay/quest.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/web_client.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/services.hpp"
#include "state/general.hpp"

namespace tolvaro::test {

namespace {
// The start panel slides away in 0.5 s before the run is set up again.
constexpr int kPanelSlideFrames = 40;
// The bodies that `carryTo` freezes and `letGo` frees again; both use this one list, so no piece
// is left frozen.
constexpr const char* kPieces[] = {"Head", "Body", "Player", "Arm2", "Leg1", "Leg2"};
}  // namespace

PlaySceneFixture::PlaySceneFixture(const std::string& configJson, std::uint64_t seed,
                                   const std::string& dataDir)
    : AppFixture("Main", configJson, seed, dataDir) {}

// Leaves the press held, so a test that needs a new press has to release first. A failed assertion
// only returns from this function, and the calling test goes on.
void PlaySceneFixture::startRun() {
    step();
    click("textStart");
    step(kPanelSlideFrames);
    ASSERT_TRUE(General::HoldToStart);
    press();
    step();
    ASSERT_FALSE(General::GameOver);
    ASSERT_FALSE(General::HoldToStart);
}

// Inactive objects are found too. A missing one is recorded as a failure and then thrown, since
// there is no object the reference could point to.
GameObject& PlaySceneFixture::object(const std::string& name) {
    GameObject* o = engine().scene().findIncludingInactive(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
}

std::string PlaySceneFixture::text(const std::string& name) {
    auto* label = object(name).getComponent<TextLabel>();
    EXPECT_NE(label, nullptr) << name << " has no text";
    return label ? label->text : "";
}

// The object must have a text label; unlike in `text`, a missing one is not caught here.
void PlaySceneFixture::setText(const std::string& name, const std::string& text) {
    object(name).getComponent<TextLabel>()->text = text;
}

std::string PlaySceneFixture::tint(const std::string& name) {
    auto* sprite = object(name).getComponent<SpriteRenderer>();
    EXPECT_NE(sprite, nullptr) << name << " has no sprite";
    if (!sprite) return "";
    // Room for "#", eight digits and the closing zero.
    char out[10];
    // Clamps before scaling so that a channel always fits two digits. A value of 0.5 gives 127.5,
    // is rounded to 128 and printed as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(clamp01(v) * 255)); };
    std::snprintf(out, sizeof out, "#%02X%02X%02X%02X", byte(sprite->color.r),
                  byte(sprite->color.g), byte(sprite->color.b), byte(sprite->color.a));
    return out;
}

void PlaySceneFixture::setTint(const std::string& name, Color color) {
    object(name).getComponent<SpriteRenderer>()->color = color;
}

PlayerScript& PlaySceneFixture::player() {
    return *object("Player").getComponent<PlayerScript>();
}

void PlaySceneFixture::collideWith(const std::string& otherName) {
    GameObject& other = engine().scene().createObject(otherName);
    // The handler is called directly with an object that has just the given name. It is destroyed
    // only afterwards, because the collision holds a pointer to it.
    player().onCollisionBegin2D(Collision2D{&other});
    engine().scene().destroy(other);
}

LocalGameServices& PlaySceneFixture::gameServices() {
    // Casting to a reference throws if another kind of service is in use, rather than handing out
    // a null.
    return dynamic_cast<LocalGameServices&>(app().services().gameServices());
}

bool PlaySceneFixture::logged(const std::string& exactLine) {
    for (const auto& [level, line] : log().lines())
        if (line == exactLine) return true;
    return false;
}

// Moves the head half a metre per frame, so 20 m take 40 frames. The pieces are still frozen on
// return, until `letGo` is called.
void PlaySceneFixture::carryTo(float x, const std::function<void()>& eachFrame) {
    for (float at = object("Head").position().x; at < x; at += 0.5f) {
        for (const char* piece : kPieces)
            object(piece).getComponent<RigidBody2D>()->setSimulated(false);
        object("Head").setPosition({at, 2, 0});
        for (int marker : {50, 100, 200, 400, 600}) {
            auto* quest = object("LinearQuest" + std::to_string(marker)).getComponent<Quest>();
            auto* trigger = quest->gameObject().getComponent<Collider2D>();
            // The frozen ragdoll is not relied on to touch the markers, so they are fired by hand.
            // The collider goes off with the first firing, which keeps later frames from repeating
            // it.
            if (at >= static_cast<float>(marker) && trigger && trigger->enabled())
                quest->onTriggerEnter2D(object("Body"));
        }
        // Refilled before each frame so that hits on the way don't add up and end the run.
        General::Lives = 3;
        step();
        if (eachFrame) eachFrame();
    }
}

void PlaySceneFixture::letGo() {
    for (const char* piece : kPieces) object(piece).getComponent<RigidBody2D>()->setSimulated(true);
}

// `done` can be asked twice in a frame and must bear it. It is asked once more at the end, so a
// condition met by the last frame still counts, and with no frames allowed the answer is its
// current state.
bool PlaySceneFixture::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
        // Waits on the sockets of transfers in flight, not on the clock.
        if (!done()) ctx().web().waitForActivity(20);
    }
    return done();
}

}  // namespace tolvaro::test

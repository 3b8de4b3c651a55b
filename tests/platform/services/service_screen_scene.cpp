/*
 * Builds a small JSON scene in the test engine with physics, a picker, local services and the
 * drawn service screens, then drives it with simulated input. The helpers that press, release or
 * send Back also step a frame, so their effect can be checked as soon as they return. Probes in
 * the scene write presses to a static journal, which is counted by tag. The engine holds raw
 * pointers to members of this class, so setup and teardown order matter.
 */
#include "service_screen_scene.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/text_label.hpp"

namespace tolvaro::test {

namespace {

// The field fills the world's view; the game's own interface has a button over all of it.
const char* kSceneJson = R"({"objects": [
    {"name": "cam", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 6, "backgroundColor": "#8b9bb4"}]},
    {"name": "Field", "components": [
        {"type": "BoxCollider2D", "size": [40, 20]},
        {"type": "KeyboardPressTarget"},
        {"type": "Probe", "tag": "field"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "HudButton", "position": [300, 0, 0], "components": [
            {"type": "BoxCollider2D", "size": [200, 480], "isTrigger": true},
            {"type": "Probe", "tag": "hud"}]}]}
]})";

}  // namespace

ServiceScreenScene::ServiceScreenScene(const std::string& overlayJson) {
    // The journal is static, so lines from an earlier scene would otherwise be counted in
    // presses().
    Probe::journal.clear();
    Engine& engine = *fx.engine;
    physics = std::make_unique<PhysicsWorld>(engine.context());
    engine.setFixedStep(physics.get());
    engine.setPicker(&picker);
    fx.loadSceneText(kSceneJson);
    Config config = fx.config;
    config.merge(Config::parse(overlayJson, "test overlay"));
    services = Services::createLocal(config, dataDir, fx.log, true);
    engine.context().servicesPtr = services.get();
    engine.addPoller([this] { services->poll(fx.engine->clock().deltaTime); });
    screens =
        std::make_unique<ServiceScreens>(ServiceScreens::install(*services, engine.context()));
    // Back closes the top screen first and sets quitAsked only when no screen was there to close.
    engine.setBackHandler([this] {
        if (screens->closeTop()) return true;
        quitAsked = true;
        return true;
    });
}

ServiceScreenScene::~ServiceScreenScene() {
    // fx is the first member and so is destroyed last; without these resets the engine would
    // outlive the physics and picker it points to.
    fx.engine->setFixedStep(nullptr);
    fx.engine->setPicker(nullptr);
    physics.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void ServiceScreenScene::step(int frames) {
    fx.step(frames);
}

// Steps whole frames, so it can end slightly late. The 1e-6 slack keeps rounding in the summed
// clock from costing an extra frame: at 1/60 s a frame, 0.5 s is 30 steps, not 31.
void ServiceScreenScene::stepSeconds(double seconds) {
    const double until = fx.engine->clock().time + seconds;
    while (fx.engine->clock().time + 1e-6 < until) step();
}

void ServiceScreenScene::pressAt(float viewportX, float viewportY) {
    fx.pressAt(viewportX, viewportY);
    step();
}

void ServiceScreenScene::pressOn(const std::string& path) {
    GameObject* o = find(path);
    // The assertion leaves only this function, so tap() still goes on to its release.
    ASSERT_NE(o, nullptr) << "no active object " << path;
    const Camera* cam = Camera::main(fx.engine->scene());
    ASSERT_NE(cam, nullptr);
    const Vec3 v = cam->worldToViewportPoint(o->position());
    pressAt(v.x, v.y);
}

void ServiceScreenScene::release() {
    fx.release();
    step();
}

void ServiceScreenScene::tap(const std::string& path) {
    pressOn(path);
    release();
}

void ServiceScreenScene::escape() {
    fx.engine->inject({InputEvent::Type::Back, {}, {}});
    step();
}

GameObject* ServiceScreenScene::find(const std::string& path) const {
    return fx.engine->scene().find(path);
}

std::string ServiceScreenScene::text(const std::string& path) const {
    GameObject* o = find(path);
    const TextLabel* label = o ? o->getComponent<TextLabel>() : nullptr;
    return label ? label->text : std::string();
}

int ServiceScreenScene::presses(const std::string& tag) {
    int n = 0;
    for (const auto& line : Probe::journal)
        if (line == "down:" + tag) ++n;
    return n;
}

void ServiceScreenScene::reloadScene() {
    fx.loadSceneText(kSceneJson);
}

}  // namespace tolvaro::test

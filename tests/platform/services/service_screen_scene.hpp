#pragma once

#include <memory>
#include <string>

#include "platform/physics/collider_picker.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/service_screens.hpp"
#include "platform/services/services.hpp"
#include "support/probe.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {

/// A scene with a camera, a play field and a game button that note their presses (Probe tags
/// "field" and "hud"), the physics and the collider picker, the local services (headless, with
/// `overlayJson` laid over the settings) polled once a frame, and the drawn screens installed.
class ServiceScreenScene {
  public:
    explicit ServiceScreenScene(const std::string& overlayJson = "{}");
    ~ServiceScreenScene();

    void step(int frames = 1);
    /// Steps until `seconds` of game time have passed.
    void stepSeconds(double seconds);
    /// A press on the screen spot of the object at `path`, held until release().
    void pressOn(const std::string& path);
    void pressAt(float viewportX, float viewportY);
    void release();
    /// A press and its release on the object at `path`, a frame each.
    void tap(const std::string& path);
    void escape();
    /// An active object by path, or null.
    GameObject* find(const std::string& path) const;
    /// The text of the label at `path`; empty when there is none.
    std::string text(const std::string& path) const;
    /// How many presses the Probe with this tag got.
    static int presses(const std::string& tag);
    /// Builds the same scene again (the kept-alive screens stay).
    void reloadScene();

    EngineFixture fx{[](ComponentRegistry& r) { Probe::registerWith(r); }};
    std::string dataDir = makeTempDir();
    std::unique_ptr<PhysicsWorld> physics;
    ColliderPicker picker;
    std::unique_ptr<Services> services;
    std::unique_ptr<ServiceScreens> screens;
    bool quitAsked = false;
};

}  // namespace tolvaro::test

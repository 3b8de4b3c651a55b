/*
 * Builds a scene from JSON text, with the physics world made before or after the scene's objects,
 * and hands that world to the engine as its fixed step.
 */
#include "physics_test_scene.hpp"

#include <stdexcept>

#include "platform/core/scene.hpp"
#include "platform/physics/physics_components.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/canvas.hpp"

namespace tolvaro {

// Returns the registry so that the constructor can fill it within engine's initializer, before the
// engine receives it.
ComponentRegistry& PhysicsTestScene::fill(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registry.add<Camera>("Camera");
    registry.add<Canvas>("Canvas");
    registry.add<ContactProbe>("ContactProbe");
    return registry;
}

PhysicsTestScene::PhysicsTestScene(const std::string& json, bool worldFirst)
    : resources({}, log), engine(fill(registry), log, resources) {
    log.setEchoToStderr(false);
    if (worldFirst) world = std::make_unique<PhysicsWorld>(engine.context());
    engine.scene().build(engine.loader().parse(json, "test.json", "Test"));
    if (!worldFirst) world = std::make_unique<PhysicsWorld>(engine.context());
    engine.setFixedStep(world.get());
}

GameObject& PhysicsTestScene::object(const std::string& path) {
    // Inactive objects are found too, so tests can reach what they have switched off.
    GameObject* o = engine.scene().findIncludingInactive(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

}  // namespace tolvaro

/*
 * Ties the "type" strings used in scene files to the component classes built for them, adding some
 * types directly and leaving the physics, render and audio ones to those modules' own functions.
 */
#include "platform/engine/platform_components.hpp"

#include "platform/audio/audio_components.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/input/focusable.hpp"
#include "platform/input/press_dispatcher.hpp"
#include "platform/physics/physics_components.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_components.hpp"
#include "platform/render/text_label.hpp"

namespace tolvaro {

void registerPlatformComponents(ComponentRegistry& registry) {
    // SceneLoader looks components up by these strings, so renaming one breaks the scenes that use
    // it.
    registry.add<Camera>("Camera");
    registry.add<Canvas>("Canvas");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<TextLabel>("TextLabel");
    registry.add<KeyboardPressTarget>("KeyboardPressTarget");
    registry.add<Focusable>("Focusable");
    registerPhysicsComponents(registry);
    registerRenderComponents(registry);
    registerAudioComponents(registry);
}

}  // namespace tolvaro

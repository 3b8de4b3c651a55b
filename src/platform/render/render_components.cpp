/*
 * Hands seven render component types to the given registry, each under a name spelled like its
 * type. It keeps no state of its own, so the pairs in the list are all there is to keep right when
 * a type is added.
 */
#include "platform/render/render_components.hpp"

#include "platform/core/component_registry.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/row_layout.hpp"
#include "platform/render/screen_anchor.hpp"
#include "platform/render/screen_overlay.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace tolvaro {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<LineRenderer>("LineRenderer");
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<Animator>("Animator");
    registry.add<ScreenOverlay>("ScreenOverlay");
    registry.add<ScreenAnchor>("ScreenAnchor");
    registry.add<RowLayout>("RowLayout");
}

}  // namespace tolvaro

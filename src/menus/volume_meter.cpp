/*
 * Recolours the mesh's materials on every update from the stored sound settings, so changes show
 * without a notice: volume 3 lights materials 0 to 2 and dims the rest.
 */
#include "menus/volume_meter.hpp"

#include "menus/sound_settings.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace tolvaro {

void VolumeMeter::update() {
    auto* mesh = gameObject().getComponent<MeshRenderer>();
    if (!mesh) return;
    const int steps = SoundSettings::muted(ctx()) ? 0 : SoundSettings::volume(ctx());
    for (std::size_t i = 0; i < mesh->materials.size(); ++i)
        mesh->materials[i].color = static_cast<int>(i) < steps ? lit : dim;
}

}  // namespace tolvaro

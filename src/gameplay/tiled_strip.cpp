/*
 * Recomputes the first material's tiling and offset from the object's world position and width in
 * lateUpdate, after the frame's updates.
 */
#include "gameplay/tiled_strip.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace tolvaro {

void TiledStrip::lateUpdate() {
    auto* mesh = gameObject().getComponent<MeshRenderer>();
    if (!mesh || mesh->slots.empty() || mesh->materials.empty()) return;
    const float worldWidth = mesh->slots[0].size.x * gameObject().lossyScale().x;
    const float left = gameObject().position().x + mesh->slots[0].center.x - worldWidth / 2;
    Material& m = mesh->materials[0];
    m.mainTextureScale.x = worldWidth / tileWidth;
    // Only the fraction of a repeat matters: left = 9 with tileWidth 4 is 2.25 tiles, so 0.25.
    m.mainTextureOffset.x = std::fmod(left / tileWidth, 1.0f);
}

}  // namespace tolvaro

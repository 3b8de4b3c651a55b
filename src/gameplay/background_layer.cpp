/*
 * Advances a horizontal texture offset by frame time times speed and writes it to the mesh's first
 * material. The renderer is looked up once at start, and the offset stands still while
 * General::GameOver is set.
 */
#include "gameplay/background_layer.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "state/general.hpp"

namespace tolvaro {

void background_layer::start() {
    rendHead = gameObject().getComponent<MeshRenderer>();
}

void background_layer::update() {
    if (General::GameOver) return;
    offset = offset + ctx().time().deltaTime * speed;
    if (rendHead && !rendHead->materials.empty())
        rendHead->materials[0].mainTextureOffset = {offset, -0.01f};
}

}  // namespace tolvaro

/*
 * Keeps shared terrain pieces in insertion order and ties a piece's removal to the destruction of
 * its scene object.
 */
#include "terrain/terrain_pool.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"

namespace Karnwell {

void TerrainPool::Add(std::shared_ptr<TerrainPiece> piece) {
    TerrainPieces.push_back(std::move(piece));
}

void TerrainPool::Remove(const std::shared_ptr<TerrainPiece>& piece) {
    const auto it = std::find(TerrainPieces.begin(), TerrainPieces.end(), piece);
    // A piece that is not in the list still has its object destroyed below.
    if (it != TerrainPieces.end()) TerrainPieces.erase(it);
    if (!piece) return;
    if (tolvaro::GameObject* group = LiveObject(piece->TerrainObject))
        group->scene().destroyImmediate(*group);
}

}  // namespace Karnwell

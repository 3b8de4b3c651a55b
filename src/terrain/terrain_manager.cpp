/*
 * Grows and trims the chain of terrain pieces held in the pool. Generate adds pieces end to end,
 * each starting where the last one's front plane stops, and slips a corner piece in wherever the
 * angle changes. It then groups the scene objects and rebuilds the world-space top edge. Cleanup
 * drops pieces from the left, and the grouping object goes with the last of them and returns on
 * the next Generate.
 */
#include "terrain/terrain_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene.hpp"
#include "terrain/terrain_displayer.hpp"

namespace Karnwell {

using tolvaro::GameObject;
using tolvaro::Vec3;

// Members are initialised in declaration order, VertexGen before settings. It therefore gets its
// copy of s before s is moved from; swapping the declarations would hand it an empty pointer.
TerrainManager::TerrainManager(std::shared_ptr<Settings> s, tolvaro::Scene& scene,
                               tolvaro::Random& random)
    : VertexGen(std::make_shared<VertexGenerator>(s, random)),
      settings(std::move(s)),
      scene_(&scene) {
    InstantiateTerrainObject();
}

void TerrainManager::InstantiateTerrainObject() {
    // The search is by name across the scene; when a match exists, TerrainObject is left as it
    // was.
    if (scene_->find(managerName)) return;
    GameObject& group = scene_->createObject(managerName);
    TerrainObject.reset(group.handle());
    if (settings->terrainDisplayer)
        group.setParent(&settings->terrainDisplayer->gameObject(), true);
}

void TerrainManager::RemoveTerrainObject() {
    if (GameObject* group = scene_->find(managerName)) scene_->destroyImmediate(*group);
}

std::shared_ptr<TerrainPiece> TerrainManager::GetLastTerrainPiece() const {
    return Pool.TerrainPieces.empty() ? nullptr : Pool.TerrainPieces.back();
}

float TerrainManager::GetFarthestX() const {
    const auto last = GetLastTerrainPiece();
    return last ? last->NextTerrainOrigin().x : 0.0f;
}

void TerrainManager::Generate(float endX) {
    if (!VertexGen->CurrentTerrainRule) return;
    std::shared_ptr<TerrainPiece> cur = GetLastTerrainPiece();
    if (!cur) {
        cur = GenerateTerrainPiece(nullptr, settings->OriginalStartPoint);
        if (!cur) return;
    }
    // Stops at the first end on or past endX: pieces 30 wide from x = 0 with endX = 100 end at 30,
    // 60, 90 and 120.
    while (cur->NextTerrainOrigin().x < endX) {
        std::shared_ptr<TerrainPiece> next = GenerateTerrainPiece(cur, cur->NextTerrainOrigin());
        if (!next) break;
        cur = std::move(next);
    }
    // Cleanup may have removed the group with the last old piece, so it must exist again before
    // the pieces are put under it.
    InstantiateTerrainObject();
    ParentMeshesToTerrainObject();
    UpdateAllFrontTopVerticies();
}

std::shared_ptr<TerrainPiece> TerrainManager::GenerateTerrainPiece(
    std::shared_ptr<TerrainPiece> currentTerrain, Vec3 origin) {
    if (!VertexGen->CurrentTerrainRule) return nullptr;
    auto next = std::make_shared<TerrainPiece>(settings, *scene_);
    next->Create(VertexGen, origin);
    // The first attempt usually ran into the end of a Fixed rule; the walk has moved on.
    if (!LiveObject(next->TerrainObject) && VertexGen->CurrentTerrainRule)
        next->Create(VertexGen, origin);
    if (!LiveObject(next->TerrainObject)) return nullptr;
    // Exact comparison works because each angle is copied from its rule: pieces of one rule match,
    // and so do two rules with equal angles, which join without a corner.
    if (currentTerrain && currentTerrain->TerrainAngle != next->TerrainAngle) {
        // The move must come first, since the corner is built from next's final left edge.
        MoveMeshesForCornerPiece(*currentTerrain, *next, origin);
        auto corner = std::make_shared<TerrainPiece>(settings, *scene_);
        corner->CreateCorner(VertexGen, *currentTerrain, *next);
        // Added ahead of next, so the pool's last entry stays the normal piece that the following
        // one continues from.
        Pool.Add(std::move(corner));
    }
    Pool.Add(next);
    return next;
}

void TerrainManager::MoveMeshesForCornerPiece(TerrainPiece& currentTerrain,
                                              TerrainPiece& nextTerrain, Vec3 origin) {
    float maxX = -std::numeric_limits<float>::infinity();
    float minX = std::numeric_limits<float>::infinity();
    if (const MeshPiece* front = currentTerrain.FrontMesh(); front && front->RotatedPlaneVerticies)
        for (const Vec3& v : *front->RotatedPlaneVerticies) maxX = std::max(maxX, v.x);
    if (const MeshPiece* front = nextTerrain.FrontMesh(); front && front->RotatedPlaneVerticies)
        for (const Vec3& v : *front->RotatedPlaneVerticies) minX = std::min(minX, v.x);
    // Tilted planes can overlap at the joint, so the overlap is added to the gap. With maxX 52,
    // minX 49 and a width of 2 the shift is 5: a start at 50 goes to 55, and the leftmost vertex
    // lands at 54, 2 past 52.
    const float shift = std::fabs(maxX - minX) + settings->CornerMeshWidth;
    const Vec3 p{origin.x + shift, origin.y, origin.z};
    for (const auto& mesh : nextTerrain.MeshPieces) {
        if (mesh->PlaneType == MeshPiece::Plane::Detail)
            mesh->MoveMesh(p + settings->DetailPlaneOffset, MeshPiece::Plane::Detail);
        else
            mesh->MoveMesh(p, mesh->PlaneType);
    }
}

void TerrainManager::ParentMeshesToTerrainObject() {
    GameObject* group = LiveObject(TerrainObject);
    if (!group) return;
    for (const auto& piece : Pool.TerrainPieces)
        if (GameObject* object = LiveObject(piece->TerrainObject)) object->setParent(group, true);
}

void TerrainManager::UpdateAllFrontTopVerticies() {
    // The list object is kept and refilled, so whoever holds the pointer sees the new edge.
    if (!AllFrontTopVerticies) AllFrontTopVerticies = MakeVertexList();
    AllFrontTopVerticies->clear();
    std::vector<const TerrainPiece*> ordered;
    ordered.reserve(Pool.TerrainPieces.size());
    // Pieces without a front are left out here, which lets the comparator dereference FrontMesh
    // unchecked.
    for (const auto& piece : Pool.TerrainPieces)
        if (piece->FrontMesh()) ordered.push_back(piece.get());
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const TerrainPiece* a, const TerrainPiece* b) {
            return a->FrontMesh()->BottomLeftCorner().x < b->FrontMesh()->BottomLeftCorner().x;
        });
    for (const TerrainPiece* piece : ordered) {
        const VertexList& plane = piece->FrontMesh()->RotatedPlaneVerticies;
        if (!plane) continue;
        // Bottom and top vertices alternate, bottom first, so the odd indices are the top row:
        // [b0, t0, b1, t1] yields t0, t1.
        for (std::size_t i = 1; i < plane->size(); i += 2)
            AllFrontTopVerticies->push_back((*plane)[i]);
    }
}

void TerrainManager::Cleanup(float beginX) {
    // Collected first, because removing from the pool while looping over its list would disturb
    // the iteration. A piece ending exactly at beginX stays.
    std::vector<std::shared_ptr<TerrainPiece>> old;
    for (const auto& piece : Pool.TerrainPieces)
        if (piece->NextTerrainOrigin().x < beginX) old.push_back(piece);
    for (const auto& piece : old) Pool.Remove(piece);
    if (Pool.TerrainPieces.empty()) RemoveTerrainObject();
}

}  // namespace Karnwell

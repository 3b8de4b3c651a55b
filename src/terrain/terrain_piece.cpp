/*
 * Builds the planes of one stretch of terrain, or of the corner between two stretches, and groups
 * their markers under one scene object. The front plane comes first and decides success: if it
 * yields no marker, the piece stays without planes and without a TerrainObject, which is how the
 * caller recognises failure. Detail and top planes are optional and derive from the front's key
 * vertices, or for corners from the facing edges of the neighbours.
 */
#include "terrain/terrain_piece.hpp"

#include "platform/core/scene.hpp"
#include "terrain/transform_helpers.hpp"
#include "terrain/vertex_generator.hpp"

namespace Karnwell {

using tolvaro::Vec3;

TerrainPiece::TerrainPiece(std::shared_ptr<Settings> s, tolvaro::Scene& scene)
    : settings(std::move(s)), scene_(&scene) {}

// The result is owned by MeshPieces and is null when the piece has no such plane.
MeshPiece* TerrainPiece::firstOf(MeshPiece::Plane plane) const {
    for (const auto& mesh : MeshPieces)
        if (mesh->PlaneType == plane) return mesh.get();
    return nullptr;
}

Vec3 TerrainPiece::NextTerrainOrigin() const {
    // A piece whose front failed has no end of its own, hence the fallback.
    const MeshPiece* front = FrontMesh();
    return front ? front->TopRightCorner() : settings->OriginalStartPoint;
}

void TerrainPiece::Create(std::shared_ptr<VertexGenerator> vg, Vec3 origin) {
    // Read before the key vertices are made, as that step can move the walk on to another rule. A
    // second Create on the same piece thus picks up the new rule's angle.
    TerrainAngle = vg->CurrentTerrainRule ? vg->CurrentTerrainRule->Angle : 0.0f;
    auto front = std::make_shared<MeshPiece>(vg, MeshPiece::Plane::Front, settings, *scene_);
    front->PopulateKeyVerticies(MeshPiece::Plane::Front);
    front->SetVerticies(origin, TerrainAngle, nullptr);
    front->CreateMesh();
    // Nothing has been added to MeshPieces yet, so a retry on this object starts from an empty
    // list.
    if (!LiveObject(front->MeshObject)) return;

    InstantiateTerrainObject();
    MeshPieces.push_back(front);
    if (settings->DrawDetailMeshRenderer) {
        auto detail = std::make_shared<MeshPiece>(vg, MeshPiece::Plane::Detail, settings, *scene_);
        // Reusing the front's key vertices makes the detail plane run along the same line, only
        // displaced: with the offset (0, 0.1, -0.2), an origin of (10, 5, 0) becomes (10, 5.1,
        // -0.2).
        detail->SetVerticies(origin + settings->DetailPlaneOffset, TerrainAngle,
                             front->KeyTopVerticies);
        detail->CreateMesh();
        MeshPieces.push_back(detail);
    }
    if (settings->DrawTopMeshCollider || settings->DrawTopMeshRenderer) {
        auto top = std::make_shared<MeshPiece>(vg, MeshPiece::Plane::Top, settings, *scene_);
        // Starts where the front plane says its top begins and follows the same key vertices, so
        // the two planes share their course.
        top->SetVerticies(front->StartTopMesh(), TerrainAngle, front->KeyTopVerticies);
        top->CreateMesh();
        MeshPieces.push_back(top);
    }
    // Comes last because it moves just the planes already in MeshPieces.
    ParentMeshesToTerrainObject();
}

// Both neighbours must already be in their final positions: their corner points are copied as they
// stand, and moving a neighbour later would open the joint.
void TerrainPiece::CreateCorner(std::shared_ptr<VertexGenerator> vg,
                                const TerrainPiece& previousTerrain,
                                const TerrainPiece& currentTerrain) {
    VertexList top = GetCornerVerts(previousTerrain, currentTerrain, MeshPiece::Plane::Front, true);
    VertexList bottom =
        GetCornerVerts(previousTerrain, currentTerrain, MeshPiece::Plane::Front, false);
    auto front = std::make_shared<MeshPiece>(vg, MeshPiece::Plane::Front, settings, *scene_);
    front->CreateCorner(top, bottom);
    // As in Create, a front without a marker leaves the piece empty.
    if (!LiveObject(front->MeshObject)) return;

    InstantiateTerrainObject();
    MeshPieces.push_back(front);
    if (settings->DrawDetailMeshRenderer) {
        top = GetCornerVerts(previousTerrain, currentTerrain, MeshPiece::Plane::Detail, true);
        bottom = GetCornerVerts(previousTerrain, currentTerrain, MeshPiece::Plane::Detail, false);
        auto detail = std::make_shared<MeshPiece>(vg, MeshPiece::Plane::Detail, settings, *scene_);
        detail->CreateCorner(top, bottom);
        MeshPieces.push_back(detail);
    }
    if (settings->DrawTopMeshCollider || settings->DrawTopMeshRenderer) {
        const TransformHelpers th;
        // The side corner keeps this pair as its key list; its plane was copied already.
        VertexList back = th.CopyList(top);
        // Moves one row back in z while the copy taken just before stays on the edge, which gives
        // the plane its depth: with TopPlaneHeight 5, a pair at z = 0 leads to rows at z = 5 and z
        // = 0.
        th.MoveStartVertex(top, Vec3{}, Vec3{0, 0, settings->TopPlaneHeight}, false);
        auto topMesh = std::make_shared<MeshPiece>(vg, MeshPiece::Plane::Top, settings, *scene_);
        topMesh->CreateCorner(top, back);
        MeshPieces.push_back(topMesh);
    }
    ParentMeshesToTerrainObject();
}

VertexList TerrainPiece::GetCornerVerts(const TerrainPiece& previousTerrain,
                                        const TerrainPiece& currentTerrain,
                                        MeshPiece::Plane planeType, bool topVerts) const {
    // Every value other than Detail selects the front planes.
    const bool detail = planeType == MeshPiece::Plane::Detail;
    const MeshPiece* previous = detail ? previousTerrain.DetailMesh() : previousTerrain.FrontMesh();
    const MeshPiece* current = detail ? currentTerrain.DetailMesh() : currentTerrain.FrontMesh();
    VertexList pair = MakeVertexList();
    // A missing plane on either side gives an empty list, not null.
    if (!previous || !current) return pair;
    // Points run left to right across the gap: if the previous piece ends at (50, 5) and the
    // current one was pushed to (55, 5), the top pair is [(50, 5), (55, 5)].
    if (topVerts) {
        pair->push_back(previous->TopRightCorner());
        pair->push_back(current->TopLeftCorner());
    } else {
        pair->push_back(previous->BottomRightCorner());
        pair->push_back(current->BottomLeftCorner());
    }
    return pair;
}

void TerrainPiece::InstantiateTerrainObject() {
    // Called after the front has succeeded, so a failed piece leaves no empty group in the scene.
    TerrainObject.reset(scene_->createObject("TerrainPiece").handle());
}

void TerrainPiece::ParentMeshesToTerrainObject() {
    tolvaro::GameObject* group = LiveObject(TerrainObject);
    if (!group) return;
    // Planes without a live marker are skipped. Once grouped, the markers go along when the
    // manager puts the piece under its own object.
    for (const auto& mesh : MeshPieces)
        if (tolvaro::GameObject* marker = LiveObject(mesh->MeshObject))
            marker->setParent(group, true);
}

}  // namespace Karnwell

/*
 * Builds the vertex rows of one terrain plane and places them in the world. The key vertices come
 * from PopulateKeyVerticies or from the caller; SetVerticies fills in the row between them,
 * derives the second row, interleaves both, then shifts and turns the result. Corner pieces skip
 * those steps and take two finished rows. Both ways of building end in CreateMesh.
 */
#include "terrain/mesh_piece.hpp"

#include "platform/core/scene.hpp"
#include "terrain/transform_helpers.hpp"
#include "terrain/vertex_generator.hpp"

namespace Karnwell {

using tolvaro::Vec3;

MeshPiece::MeshPiece(std::shared_ptr<VertexGenerator> generator, Plane planeType,
                     std::shared_ptr<Settings> s, tolvaro::Scene& scene)
    : settings(std::move(s)), vg(std::move(generator)), PlaneType(planeType), scene_(&scene) {}

Vec3 MeshPiece::at(std::size_t i) const {
    if (!RotatedPlaneVerticies || RotatedPlaneVerticies->size() <= i) return {};
    return (*RotatedPlaneVerticies)[i];
}

// Counts from 1 at the last vertex: with six vertices, back = 2 reads index 4. Zero is not a valid
// count.
Vec3 MeshPiece::fromEnd(std::size_t back) const {
    if (!RotatedPlaneVerticies || RotatedPlaneVerticies->size() < back) return {};
    return (*RotatedPlaneVerticies)[RotatedPlaneVerticies->size() - back];
}

Vec3 MeshPiece::StartTopMesh() const {
    if (!PlaneVerticies || PlaneVerticies->size() < 2) return {};
    return (*PlaneVerticies)[1];
}

void MeshPiece::PopulateKeyVerticies(Plane planeType) {
    KeyTopVerticies = vg->GenerateKeyVerticies(planeType == Plane::Front);
}

bool MeshPiece::BelowMinVerts() const {
    return !KeyTopVerticies || KeyTopVerticies->size() < 2 || !vg->CurrentTerrainRule;
}

void MeshPiece::SetVerticies(Vec3 origin, float angle, VertexList keyVerticies) {
    if (keyVerticies) KeyTopVerticies = std::move(keyVerticies);
    // On this early return a given key run has already replaced the old one, while the other rows
    // keep their previous contents.
    if (BelowMinVerts()) return;
    const TransformHelpers th;
    AllTopVerticies = vg->GenerateCalculatedVertices(KeyTopVerticies);
    switch (PlaneType) {
        case Plane::Front:
        case Plane::Detail: {
            const float height =
                PlaneType == Plane::Front ? settings->MainPlaneHeight : settings->DetailPlaneHeight;
            const Vec3 d{0, -height, 0};
            AllBottomVerticies = th.MoveStartVertex(AllTopVerticies, Vec3{}, d, true);
            KeyBottomVerticies = th.MoveStartVertex(KeyTopVerticies, Vec3{}, d, true);
            break;
        }
        case Plane::Top:
            // The bottom row is copied before the top row is shifted in place; otherwise both
            // would move together and the strip would have no depth.
            AllBottomVerticies = th.CopyList(AllTopVerticies);
            KeyBottomVerticies = th.CopyList(KeyTopVerticies);
            th.MoveStartVertex(AllTopVerticies, Vec3{}, Vec3{0, 0, settings->TopPlaneHeight},
                               false);
            break;
    }
    PlaneVerticies = vg->GetPlaneVerticies(AllBottomVerticies, AllTopVerticies);
    // Index 1 is the first top vertex, which on a Top plane lies TopPlaneHeight further along z.
    // Moving the origin by the same amount puts the start of the bottom row on the given origin.
    if (PlaneType == Plane::Top) origin = origin + Vec3{0, 0, settings->TopPlaneHeight};
    th.MoveStartVertex(PlaneVerticies, (*PlaneVerticies)[1], origin, false);
    if (angle == 0) {
        RotatedPlaneVerticies = PlaneVerticies;
    } else {
        RotatedPlaneVerticies = th.RotateVertices(PlaneVerticies, angle);
        // Turning can carry the first top vertex off the origin, so it is moved back there.
        th.MoveStartVertex(RotatedPlaneVerticies, (*RotatedPlaneVerticies)[1], origin, false);
    }
}

void MeshPiece::Create(Vec3 origin, float angle, VertexList keyVerticies) {
    SetVerticies(origin, angle, std::move(keyVerticies));
    CreateMesh();
}

void MeshPiece::Create(Vec3 origin, float angle) {
    Create(origin, angle, nullptr);
}

void MeshPiece::SetCornerVerticies(VertexList keyTopVerticies, VertexList keyBottomVerticies) {
    KeyTopVerticies = keyTopVerticies;
    AllTopVerticies = std::move(keyTopVerticies);
    PlaneVerticies = vg->GetPlaneVerticies(keyBottomVerticies, AllTopVerticies);
    RotatedPlaneVerticies = PlaneVerticies;
}

void MeshPiece::CreateCorner(VertexList keyTopVerticies, VertexList keyBottomVerticies) {
    SetCornerVerticies(std::move(keyTopVerticies), std::move(keyBottomVerticies));
    CreateMesh();
}

void MeshPiece::CreateMesh() {
    if (BelowMinVerts()) return;
    if (LiveObject(MeshObject)) return;
    MeshObject.reset(scene_->createObject("MeshPiece").handle());
}

void MeshPiece::MoveMesh(Vec3 move, Plane planeType) {
    const TransformHelpers th;
    // At angle 0 the last two lists are one object and are moved twice; the second move changes
    // nothing, because the reference vertex is already at its target.
    for (const VertexList* list : {&KeyTopVerticies, &KeyBottomVerticies, &AllTopVerticies,
                                   &AllBottomVerticies, &PlaneVerticies, &RotatedPlaneVerticies})
        th.MoveStartVertex(*list, move, false, planeType);
    CreateMesh();
}

}  // namespace Karnwell

#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/object_ref.hpp"
#include "terrain/settings.hpp"
#include "terrain/terrain_common.hpp"

namespace tolvaro {
class Component;
class Scene;
}  // namespace tolvaro

namespace Karnwell {

class VertexGenerator;

/// One plane of a terrain piece: a strip with a top and a bottom row placed in the world. Only
/// the geometry is computed; in the scene the piece is an empty marker object "MeshPiece".
class MeshPiece final {
  public:
    enum class Plane : std::int32_t { Front = 0, Top = 1, Detail = 2 };

    MeshPiece(std::shared_ptr<VertexGenerator> vg, Plane planeType, std::shared_ptr<Settings> s,
              tolvaro::Scene& scene);

    std::shared_ptr<Settings> settings;
    std::shared_ptr<VertexGenerator> vg;
    Plane PlaneType;
    /// The marker object; none until the piece is first built with enough vertices.
    tolvaro::ObjectRef MeshObject;
    /// Generator space; may be the same list object as another plane's of the piece.
    VertexList KeyTopVerticies;
    /// Key and interpolated vertices of the top row (for a Top plane, its back row).
    VertexList AllTopVerticies;
    /// Not set for corner pieces.
    VertexList KeyBottomVerticies;
    /// Not set for corner pieces.
    VertexList AllBottomVerticies;
    /// Bottom and top rows interleaved, placed at the origin, not rotated.
    VertexList PlaneVerticies;
    /// The final world geometry; the same list object as PlaneVerticies at angle 0.
    VertexList RotatedPlaneVerticies;
    // The terrain is neither drawn nor solid: these stay empty.
    tolvaro::Component* meshFilter = nullptr;
    tolvaro::Component* meshRenderer = nullptr;
    tolvaro::Component* meshCollider = nullptr;
    const void* mesh = nullptr;

    tolvaro::Vec3 BottomLeftCorner() const { return at(0); }
    tolvaro::Vec3 TopLeftCorner() const { return at(1); }
    tolvaro::Vec3 BottomRightCorner() const { return fromEnd(2); }
    /// The next piece's origin.
    tolvaro::Vec3 TopRightCorner() const { return fromEnd(1); }
    /// The unrotated first top vertex: the origin the piece was placed at.
    tolvaro::Vec3 StartTopMesh() const;

    /// Walks the generator one piece length for the top row (front planes only).
    void PopulateKeyVerticies(Plane planeType);
    /// Too few key vertices, or the generator has no current rule.
    bool BelowMinVerts() const;
    /// Computes every row from the key run (given, or the one it holds) at origin and angle.
    void SetVerticies(tolvaro::Vec3 origin, float angle, VertexList keyVerticies);
    void Create(tolvaro::Vec3 origin, float angle, VertexList keyVerticies);
    void Create(tolvaro::Vec3 origin, float angle);
    /// Takes the top pair itself and interleaves it with the bottom pair.
    void SetCornerVerticies(VertexList keyTopVerticies, VertexList keyBottomVerticies);
    void CreateCorner(VertexList keyTopVerticies, VertexList keyBottomVerticies);
    /// Makes the marker object once, if the piece has enough vertices.
    void CreateMesh();
    /// Moves every list so its reference vertex lands on move, then CreateMesh.
    void MoveMesh(tolvaro::Vec3 move, Plane planeType);

  private:
    tolvaro::Vec3 at(std::size_t i) const;
    tolvaro::Vec3 fromEnd(std::size_t back) const;

    tolvaro::Scene* scene_;
};

}  // namespace Karnwell

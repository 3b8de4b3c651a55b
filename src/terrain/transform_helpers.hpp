#pragma once

#include "terrain/mesh_piece.hpp"
#include "terrain/terrain_common.hpp"

namespace Karnwell {

/// Stateless operations on vertex runs; make one wherever it is needed.
class TransformHelpers final {
  public:
    /// A new list holding the same vertices.
    VertexList CopyList(const VertexList& list) const;
    /// Shifts every vertex by newStartVertex - originalStartVertex: into a new list if
    /// copyVertices, else in place (returning the list it was given).
    VertexList MoveStartVertex(const VertexList& list, tolvaro::Vec3 originalStartVertex,
                               tolvaro::Vec3 newStartVertex, bool copyVertices) const;
    /// The same with the plane's reference vertex: element 1 for Front and Detail, 0 for Top.
    VertexList MoveStartVertex(const VertexList& list, tolvaro::Vec3 newStartVertex,
                               bool copyVertices, MeshPiece::Plane planeType) const;
    /// Turned about z through the world origin by angle degrees; unchanged at exactly 0.
    tolvaro::Vec3 RotateVertex(tolvaro::Vec3 vertex, float angle) const;
    /// A new list of every vertex turned by RotateVertex.
    VertexList RotateVertices(const VertexList& list, float angle) const;
    float CosineInterpolate(float y1, float y2, float mu) const;
    /// point1 moved magnitude towards point2 (point1 itself when they coincide).
    tolvaro::Vec3 GetPointAlongLine(tolvaro::Vec3 point1, tolvaro::Vec3 point2,
                                    float magnitude) const;
};

}  // namespace Karnwell

/*
 * Does the arithmetic on vertices and vertex lists: copying, shifting, turning about z, easing
 * between two heights and stepping along a line. Nothing is kept between calls. The
 * MoveStartVertex that takes a plane only picks the reference vertex and leaves the shift to the
 * other one.
 */
#include "terrain/transform_helpers.hpp"

#include <cmath>

namespace Karnwell {

using tolvaro::Vec3;

VertexList TransformHelpers::CopyList(const VertexList& list) const {
    return list ? std::make_shared<std::vector<Vec3>>(*list) : MakeVertexList();
}

VertexList TransformHelpers::MoveStartVertex(const VertexList& list, Vec3 originalStartVertex,
                                             Vec3 newStartVertex, bool copyVertices) const {
    const Vec3 d = newStartVertex - originalStartVertex;
    if (copyVertices) {
        VertexList moved = MakeVertexList();
        if (!list) return moved;
        moved->reserve(list->size());
        for (const Vec3& v : *list) moved->push_back(v + d);
        return moved;
    }
    // Everyone who shares this list sees the shifted vertices; a null list is handed back as null.
    if (list)
        for (Vec3& v : *list) v = v + d;
    return list;
}

VertexList TransformHelpers::MoveStartVertex(const VertexList& list, Vec3 newStartVertex,
                                             bool copyVertices, MeshPiece::Plane planeType) const {
    // In the alternating lists GetPlaneVerticies builds, element 1 is the first top vertex.
    const std::size_t reference = planeType == MeshPiece::Plane::Top ? 0 : 1;
    // A list too short to hold the reference vertex comes back unshifted.
    if (!list || list->size() <= reference) return copyVertices ? CopyList(list) : list;
    return MoveStartVertex(list, (*list)[reference], newStartVertex, copyVertices);
}

Vec3 TransformHelpers::RotateVertex(Vec3 vertex, float angle) const {
    if (angle == 0) return vertex;
    const float a = angle * tolvaro::kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {vertex.x * c - vertex.y * s, vertex.x * s + vertex.y * c, vertex.z};
}

VertexList TransformHelpers::RotateVertices(const VertexList& list, float angle) const {
    VertexList rotated = MakeVertexList();
    if (!list) return rotated;
    rotated->reserve(list->size());
    for (const Vec3& v : *list) rotated->push_back(RotateVertex(v, angle));
    return rotated;
}

float TransformHelpers::CosineInterpolate(float y1, float y2, float mu) const {
    // The weight is 0 at mu 0, 0.5 at 0.5 and 1 at 1, and flat at both ends, so neighbouring runs
    // meet without a kink. From 0 to 10, mu 0.25 gives about 1.46.
    const float mu2 = (1.0f - std::cos(mu * tolvaro::kPi)) * 0.5f;
    return y1 * (1.0f - mu2) + y2 * mu2;
}

Vec3 TransformHelpers::GetPointAlongLine(Vec3 point1, Vec3 point2, float magnitude) const {
    const Vec3 d = point2 - point1;
    const float length = d.magnitude();
    // Nearly coincident points have no usable direction; this avoids dividing by a length close to
    // zero.
    const Vec3 unit = length > 0.00001f ? d / length : Vec3{};
    return point1 + unit * magnitude;
}

}  // namespace Karnwell

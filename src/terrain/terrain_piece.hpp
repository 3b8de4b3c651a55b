#pragma once

#include <memory>
#include <vector>

#include "platform/core/object_ref.hpp"
#include "terrain/mesh_piece.hpp"
#include "terrain/settings.hpp"

namespace tolvaro {
class Scene;
}

namespace Karnwell {

class VertexGenerator;

/// One rule-sized stretch of terrain (or a corner between two): its planes and the grouping
/// object "TerrainPiece" that holds their markers.
class TerrainPiece final {
  public:
    TerrainPiece(std::shared_ptr<Settings> s, tolvaro::Scene& scene);

    std::shared_ptr<Settings> settings;
    /// Angle of the rule the piece was built under; corner pieces keep 0.
    float TerrainAngle = 0;
    /// None if the piece failed.
    tolvaro::ObjectRef TerrainObject;
    /// Front first, then detail, then top.
    std::vector<std::shared_ptr<MeshPiece>> MeshPieces;

    MeshPiece* FrontMesh() const { return firstOf(MeshPiece::Plane::Front); }
    MeshPiece* DetailMesh() const { return firstOf(MeshPiece::Plane::Detail); }
    /// The front's last top vertex (the start of the next piece), or the start point.
    tolvaro::Vec3 NextTerrainOrigin() const;

    /// Builds a normal piece whose first top vertex lies on origin.
    void Create(std::shared_ptr<VertexGenerator> vg, tolvaro::Vec3 origin);
    /// Builds the corner bridging the facing ends of two built pieces.
    void CreateCorner(std::shared_ptr<VertexGenerator> vg, const TerrainPiece& previousTerrain,
                      const TerrainPiece& currentTerrain);
    /// [previous top-right, current top-left] or, without topVerts, the bottom pair; planeType
    /// is Front or Detail.
    VertexList GetCornerVerts(const TerrainPiece& previousTerrain,
                              const TerrainPiece& currentTerrain, MeshPiece::Plane planeType,
                              bool topVerts) const;
    void InstantiateTerrainObject();
    /// Puts every plane's marker under TerrainObject, keeping world positions.
    void ParentMeshesToTerrainObject();

  private:
    MeshPiece* firstOf(MeshPiece::Plane plane) const;

    tolvaro::Scene* scene_;
};

}  // namespace Karnwell

#pragma once

#include <memory>

#include "platform/core/object_ref.hpp"
#include "terrain/settings.hpp"
#include "terrain/terrain_common.hpp"
#include "terrain/terrain_pool.hpp"
#include "terrain/vertex_generator.hpp"

namespace tolvaro {
class Random;
class Scene;
}  // namespace tolvaro

namespace Karnwell {

/// Owns the chain of terrain pieces: extends it up to an x, removes what ends left of an x, and
/// keeps the chain's top edge in world space for the placement walk.
class TerrainManager final {
  public:
    static constexpr const char* managerName = "Terrain Manager";

    /// Throws like VertexGenerator when the settings hold no rules.
    TerrainManager(std::shared_ptr<Settings> s, tolvaro::Scene& scene, tolvaro::Random& random);

    TerrainPool Pool;
    /// The walk shared by all pieces.
    std::shared_ptr<VertexGenerator> VertexGen;
    std::shared_ptr<Settings> settings;
    /// The grouping object "Terrain Manager".
    tolvaro::ObjectRef TerrainObject;
    /// Top row of every live piece's front plane, pieces ordered by their left end; joints
    /// appear twice. Not rebuilt by Cleanup.
    VertexList AllFrontTopVerticies;

    /// Makes "Terrain Manager" under the displayer's object unless one exists in the scene.
    void InstantiateTerrainObject();
    /// Destroys "Terrain Manager" and every piece object under it at once.
    void RemoveTerrainObject();
    std::shared_ptr<TerrainPiece> GetLastTerrainPiece() const;
    /// Where the chain ends (0 for an empty pool).
    float GetFarthestX() const;
    /// Extends the chain until it reaches endX (it may end up to a piece and a corner beyond).
    void Generate(float endX);
    /// A new piece continuing currentTerrain (with a corner when the angle changes), or none.
    std::shared_ptr<TerrainPiece> GenerateTerrainPiece(std::shared_ptr<TerrainPiece> currentTerrain,
                                                       tolvaro::Vec3 origin);
    /// Pushes next right so that a corner of CornerMeshWidth fits after current.
    void MoveMeshesForCornerPiece(TerrainPiece& currentTerrain, TerrainPiece& nextTerrain,
                                  tolvaro::Vec3 origin);
    void ParentMeshesToTerrainObject();
    void UpdateAllFrontTopVerticies();
    /// Removes every piece that ends left of beginX; an emptied chain loses its grouping object.
    void Cleanup(float beginX);

  private:
    tolvaro::Scene* scene_;
};

}  // namespace Karnwell

#pragma once

#include <memory>
#include <vector>

#include "platform/core/object_ref.hpp"
#include "terrain/prefab_pool.hpp"
#include "terrain/settings.hpp"
#include "terrain/transform_helpers.hpp"

namespace tolvaro {
class Random;
class Scene;
}  // namespace tolvaro

namespace Karnwell {

class TerrainManager;

/// Walks the terrain's top edge after every extension and places groups of template copies
/// for every placement rule; returns copies that fell behind to the pool.
class PrefabManager final {
  public:
    /// One placement candidate.
    struct PrefabQueue {
        tolvaro::Vec3 location{};
        /// Slope in degrees.
        float angle = 0;
    };

    static constexpr const char* ManagerName = "Prefab Manager";

    PrefabManager(std::shared_ptr<Settings> s, tolvaro::Scene& scene, tolvaro::Random& random);

    /// The terrain manager of the last placement pass.
    TerrainManager* terrainManager = nullptr;
    /// Every copy this manager has made.
    PrefabPool Pool;
    TransformHelpers th;
    std::shared_ptr<Settings> settings;
    /// The grouping object "Prefab Manager".
    tolvaro::ObjectRef PrefabManagerObject;

    /// Makes "Prefab Manager" under the displayer's object unless one exists in the scene.
    void InstantiatePrefabManagerObject();
    /// Destroys "Prefab Manager" and every placed copy under it at once.
    void RemovePrefabObject();
    /// One pass of every rule over the whole top edge of tm.
    void PlacePrefabs(TerrainManager& tm);
    /// The point on the top edge at x = location, or (0, 0, 0) when the edge has none there.
    tolvaro::Vec3 FindLocationAlongTerrain(float location) const;
    /// Slope of the top edge at x = location, degrees, positive uphill to the right.
    float FindSlopeAngle(float location) const;
    /// Returns to the pool every copy whose world x is less than beginX.
    void Cleanup(float beginX);

  private:
    const std::vector<tolvaro::Vec3>* edge() const;

    tolvaro::Scene* scene_;
    tolvaro::Random* random_;
    std::vector<PrefabQueue> candidates_;
};

}  // namespace Karnwell

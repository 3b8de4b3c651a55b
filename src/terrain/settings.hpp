#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "terrain/prefab_rule.hpp"
#include "terrain/terrain_rule.hpp"

namespace Karnwell {

class TerrainDisplayer;

/// The generator's configuration, built by the displayer and shared by every generator class.
/// Material, tiling, rotation and follow-curve members are carried without effect: the terrain
/// is neither drawn nor solid.
class Settings final {
  public:
    std::string MainMaterial;
    float MainMaterialXTiling = 0;
    float MainMaterialYTiling = 0;
    float MainMaterialRotation = 0;
    std::string TopMaterial;
    float TopMaterialXTiling = 0;
    float TopMaterialYTiling = 0;
    float TopMaterialRotation = 0;
    /// Either of the two makes every piece build a Top plane (no collider is made).
    bool DrawTopMeshCollider = false;
    bool DrawTopMeshRenderer = false;
    std::string DetailMaterial;
    float DetailMaterialXTiling = 0;
    float DetailMaterialYTiling = 0;
    float DetailMaterialRotation = 0;
    /// Every piece also builds a Detail plane.
    bool DrawDetailMeshRenderer = false;
    /// How far the front plane's bottom row lies below its top row.
    float MainPlaneHeight = 0;
    /// How far the top plane's back row lies behind (+z) its front row.
    float TopPlaneHeight = 0;
    /// How far the detail plane's bottom row lies below its top row.
    float DetailPlaneHeight = 0;
    bool MainPlaneFollowTerrainCurve = false;
    bool DetailPlaneFollowTerrainCurve = false;
    /// Gap opened between two pieces of different angle and bridged by a corner piece.
    float CornerMeshWidth = 0;
    /// Offset of the detail plane's start from the front plane's start.
    tolvaro::Vec3 DetailPlaneOffset{};
    /// The displayer's own list object, in the order the rules are used.
    std::shared_ptr<TerrainRuleList> Rules;
    /// The displayer's own list object: writes into its entries reach later placements.
    std::shared_ptr<std::vector<PrefabRule>> PrefabRules;
    /// World position of the first piece's first top vertex; its z is the z of all key vertices.
    tolvaro::Vec3 OriginalStartPoint{};
    std::string ParentGameObjectName;
    /// Owner of this configuration; grouping objects go under its scene object.
    TerrainDisplayer* terrainDisplayer = nullptr;
};

}  // namespace Karnwell

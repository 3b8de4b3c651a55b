#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/routine.hpp"
#include "terrain/prefab_manager.hpp"
#include "terrain/prefab_rule.hpp"
#include "terrain/settings.hpp"
#include "terrain/terrain_manager.hpp"
#include "terrain/terrain_rule.hpp"

namespace Karnwell {

/// Runs the terrain generator in the play scene (on the object "Karnwell"): builds the shared
/// settings and both managers when it wakes, then keeps terrain and placed copies existing from
/// 100 units left of the view to 100 units right of it, with a pass at most every 0.2 s.
class TerrainDisplayer final : public tolvaro::ComponentOf<TerrainDisplayer> {
  public:
    TerrainDisplayer();

    // Configuration, set in the scene file.
    /// Not used.
    float PreviewLength = 0;
    /// The terrain rules in the order they are used; the settings hold this same list object.
    std::shared_ptr<TerrainRuleList> Rules;
    /// The placement rules; the settings hold this same list object, so writes into its
    /// entries reach the next placements.
    std::shared_ptr<std::vector<PrefabRule>> PrefabRules;
    std::string MainMaterial;
    float MainMaterialXTiling = 0;
    float MainMaterialYTiling = 0;
    float MainMaterialRotation = 0;
    float MainPlaneHeight = 0;
    bool MainPlaneFollowTerrainCurve = false;
    std::string TopMaterial;
    float TopMaterialXTiling = 0;
    float TopMaterialYTiling = 0;
    float TopMaterialRotation = 0;
    bool DrawTopMeshCollider = false;
    bool DrawTopMeshRenderer = false;
    float TopPlaneHeight = 0;
    std::string DetailMaterial;
    float DetailMaterialXTiling = 0;
    float DetailMaterialYTiling = 0;
    float DetailMaterialRotation = 0;
    bool DrawDetailMeshRenderer = false;
    float DetailPlaneHeight = 0;
    bool DetailPlaneFollowTerrainCurve = false;
    /// Not used: the settings always get (0, 0.1, -0.2).
    tolvaro::Vec3 DetailPlaneOffset{};
    float CornerMeshWidth = 0;

    // Run-time state.
    /// Not used (the start point lives in the settings).
    tolvaro::Vec3 OriginalStartPoint{};
    /// Not used.
    float currentX = 0;
    /// A generation routine is in progress.
    bool coroutineRunning = false;
    /// Made at set-up; none before, or when set-up failed.
    std::shared_ptr<Karnwell::TerrainManager> TerrainManager;
    /// Made at set-up; none before, or when set-up failed.
    std::shared_ptr<Karnwell::PrefabManager> PrefabManager;

    static void describe(tolvaro::FieldSet<TerrainDisplayer>& f);

    void awake() override { Setup(); }
    /// Starts a generation routine unless one is in progress.
    void update() override;

    /// Builds the settings and both managers afresh; stays idle without a Rules list.
    void Setup();
    /// Removes the grouping objects and resets every placement rule's walk.
    void Cleanup();
    /// One generation pass, then a wait of 0.2 s of game time.
    tolvaro::Routine GenerateTerrainCoroutine(float leadAmount);
    /// Extends the chain to leadAmount beyond the view's right edge, places copies on it and
    /// removes what lies more than leadAmount left of the view.
    void GenerateTerrain(float leadAmount);

    /// The configuration shared with the generator classes; none before set-up.
    const std::shared_ptr<Settings>& settings() const { return settings_; }

  private:
    std::shared_ptr<Settings> settings_;
    bool stallReported_ = false;
};

}  // namespace Karnwell

#pragma once

#include <memory>

#include "terrain/settings.hpp"
#include "terrain/terrain_common.hpp"

namespace tolvaro {
class Random;
}

namespace Karnwell {

/// Walks the endless generator distance in random key vertex steps under the terrain rules,
/// one piece length per call, and smooths key vertex runs by cosine interpolation. Vertices are
/// in generator space: x is generator distance, y the rule's height, z the start point's z.
class VertexGenerator final {
  public:
    /// Throws std::runtime_error "Terrain rules required to generate vertices" without rules.
    VertexGenerator(std::shared_ptr<Settings> settings, tolvaro::Random& random);

    std::shared_ptr<Settings> settings;
    /// None only after the last rule ended with looping off.
    std::shared_ptr<TerrainRule> CurrentTerrainRule;
    /// The settings' rule list object itself.
    std::shared_ptr<TerrainRuleList> TerrainRules;
    bool LoopRules = true;
    /// Generator distance reached by the last key vertex step.
    float CurrentLocation = 0;
    /// CurrentLocation when the current rule became current.
    float RuleStartLocation = 0;
    float TotalDistanceTraveled = 0;
    /// Repeated style: the next key vertex takes the maximum height.
    bool RepeatingPointsAtTop = false;
    /// Spacing for the next interpolation, taken from the rule of the last key run.
    float CalculatedVertexSpacing = 0;

    float DistanceTraveledSinceRuleStart() const {
        return TotalDistanceTraveled - RuleStartLocation;
    }
    /// The rule's spacing when minimum equals maximum (no draw), else a draw between them.
    float GetKeyVertexStepSize();
    /// Always one draw between the rule's heights.
    float GetKeyVertexRandomHeight();
    /// First position of the current rule object in the list; -1 if none or absent.
    int GetCurrentTerrainRuleIndex() const;
    /// Moves to the next rule (looping) once a Fixed rule has gone strictly beyond RuleLength.
    void UpdateTerrainRule();
    /// Key vertices of one piece length; none when there is no current rule.
    VertexList GenerateKeyVerticies(bool updateRepeatingPointLocation);
    /// Key vertices with cosine-interpolated ones between them, as a new list.
    VertexList GenerateCalculatedVertices(const VertexList& keyVertices) const;
    /// lower[i], top[i] for each i of top: even positions bottom, odd positions top.
    VertexList GetPlaneVerticies(const VertexList& lowerVerticies,
                                 const VertexList& topVerticies) const;

  private:
    tolvaro::Random* random_;
};

}  // namespace Karnwell

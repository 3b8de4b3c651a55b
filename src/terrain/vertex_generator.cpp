/*
 * Turns terrain rules into runs of vertices. GenerateKeyVerticies walks on from CurrentLocation by
 * about one MeshLength and checks for a rule change before and after the walk.
 * GenerateCalculatedVertices fills the gaps between keys with the spacing the latest key run
 * stored, so it should be called before another run is made. GetPlaneVerticies weaves two runs
 * into one list. Position, rule start and the alternation flag carry over from call to call, which
 * lets each run continue the one before.
 */
#include "terrain/vertex_generator.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/random.hpp"
#include "terrain/transform_helpers.hpp"

namespace Karnwell {

using tolvaro::Vec3;

// The random source is kept as a plain pointer and must outlive the generator. The rule list is
// shared with the settings, and must be checked before front(), which is undefined on an empty
// list.
VertexGenerator::VertexGenerator(std::shared_ptr<Settings> s, tolvaro::Random& random)
    : settings(std::move(s)), random_(&random) {
    if (!settings || !settings->Rules || settings->Rules->empty())
        throw std::runtime_error("Terrain rules required to generate vertices");
    TerrainRules = settings->Rules;
    CurrentTerrainRule = TerrainRules->front();
}

float VertexGenerator::GetKeyVertexStepSize() {
    const TerrainRule& rule = *CurrentTerrainRule;
    // Equal bounds consume no random number, so later draws from the same source keep their place.
    if (rule.MinimumKeyVertexSpacing == rule.MaximumKeyVertexSpacing)
        return rule.MinimumKeyVertexSpacing;
    return random_->range(rule.MinimumKeyVertexSpacing, rule.MaximumKeyVertexSpacing);
}

float VertexGenerator::GetKeyVertexRandomHeight() {
    const TerrainRule& rule = *CurrentTerrainRule;
    return random_->range(rule.MinimumKeyVertexHeight, rule.MaximumKeyVertexHeight);
}

int VertexGenerator::GetCurrentTerrainRuleIndex() const {
    if (!CurrentTerrainRule || !TerrainRules) return -1;
    for (std::size_t i = 0; i < TerrainRules->size(); ++i)
        if ((*TerrainRules)[i] == CurrentTerrainRule) return static_cast<int>(i);
    return -1;
}

void VertexGenerator::UpdateTerrainRule() {
    if (!CurrentTerrainRule) return;
    // The comparison is strict: with RuleLength 100 a distance of exactly 100 keeps the rule and
    // 100.5 ends it.
    if (CurrentTerrainRule->SelectedTerrainLength != TerrainRule::TerrainLength::Fixed ||
        !(DistanceTraveledSinceRuleStart() > CurrentTerrainRule->RuleLength))
        return;
    const TerrainRuleList& rules = *TerrainRules;
    if (rules.empty()) {
        CurrentTerrainRule = nullptr;
    } else if (rules.back() != CurrentTerrainRule) {
        // The last rule is not the current one here, so index + 1 stays within the list.
        CurrentTerrainRule = rules[static_cast<std::size_t>(GetCurrentTerrainRuleIndex() + 1)];
        // Distance since the rule's start is TotalDistanceTraveled minus this value; that works
        // because the walk adds each step to both running positions.
        RuleStartLocation = CurrentLocation;
    } else if (LoopRules) {
        CurrentTerrainRule = rules.front();
        RuleStartLocation = CurrentLocation;
    } else {
        CurrentTerrainRule = nullptr;
    }
    // A new rule in Repeated style starts at its minimum height.
    RepeatingPointsAtTop = false;
}

VertexList VertexGenerator::GenerateKeyVerticies(bool updateRepeatingPointLocation) {
    VertexList keys = MakeVertexList();
    UpdateTerrainRule();
    if (!CurrentTerrainRule) return nullptr;
    // The local pointer holds on to the rule that makes this run, whatever the update at the end
    // selects.
    const std::shared_ptr<TerrainRule> rule = CurrentTerrainRule;
    const bool fixed = rule->SelectedTerrainLength == TerrainRule::TerrainLength::Fixed;
    const bool repeated = rule->SelectedTerrainStyle == TerrainRule::TerrainStyle::Repeated;
    const float z = settings->OriginalStartPoint.z;
    const float end = CurrentLocation + rule->MeshLength;
    // The last step may overshoot: from 0 with MeshLength 10 and spacing 4, the keys lie at 4, 8
    // and 12, and the next run walks on from 12.
    while (CurrentLocation < end) {
        if (fixed && DistanceTraveledSinceRuleStart() > rule->RuleLength) break;
        // The step is drawn before the height; swapping the two would change the terrain a given
        // seed produces.
        const float step = GetKeyVertexStepSize();
        // Rule data with a step that is not positive is refused at load; never spin on it.
        if (!(step > 0)) break;
        if (rule->SelectedTerrainStyle == TerrainRule::TerrainStyle::Random) {
            const float y = GetKeyVertexRandomHeight();
            keys->push_back({CurrentLocation + step, y, z});
        } else if (repeated && updateRepeatingPointLocation) {
            const float y =
                RepeatingPointsAtTop ? rule->MaximumKeyVertexHeight : rule->MinimumKeyVertexHeight;
            keys->push_back({CurrentLocation + step, y, z});
            // In the example above the heights run minimum, maximum, minimum; the second flip at
            // the run's end makes the next run begin at the minimum again.
            RepeatingPointsAtTop = !RepeatingPointsAtTop;
        }
        CurrentLocation += step;
        TotalDistanceTraveled += step;
        // The next piece starts on this piece's last vertex: repeat its level there.
        if (CurrentLocation >= end && repeated && updateRepeatingPointLocation)
            RepeatingPointsAtTop = !RepeatingPointsAtTop;
    }
    // Stored from the rule that made these keys, as the update below may already select another
    // rule or none.
    CalculatedVertexSpacing = rule->CalculatedVertexSpacing;
    UpdateTerrainRule();
    return keys;
}

VertexList VertexGenerator::GenerateCalculatedVertices(const VertexList& keyVertices) const {
    VertexList all = MakeVertexList();
    if (!keyVertices || keyVertices->size() < 2) return all;
    const std::vector<Vec3>& key = *keyVertices;
    const std::size_t n = key.size();
    const TransformHelpers th;
    const float z = settings->OriginalStartPoint.z;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        all->push_back(key[i]);
        const float dx = key[i + 1].x - key[i].x;
        // A gap of 9.3 with spacing 2 gives ceil(10 / 2) = 5 steps of 1.86, hence four vertices
        // between the keys. A count below 2 adds none.
        const float count = std::ceil(std::ceil(dx) / CalculatedVertexSpacing);
        // The spacing is 0 until a key run has set it, in which case only the keys are returned.
        if (CalculatedVertexSpacing > 0 && count >= 2) {
            const int steps = static_cast<int>(count);
            const float gap = dx / static_cast<float>(steps);
            for (int j = 1; j < steps; ++j) {
                const float mu = static_cast<float>(j) / static_cast<float>(steps);
                all->push_back({key[i].x + gap * static_cast<float>(j),
                                th.CosineInterpolate(key[i].y, key[i + 1].y, mu), z});
            }
        }
        // Each segment adds just its starting key, so joints are not doubled; the final key has to
        // be added here.
        if (i == n - 2) all->push_back(key[n - 1]);
    }
    return all;
}

VertexList VertexGenerator::GetPlaneVerticies(const VertexList& lowerVerticies,
                                              const VertexList& topVerticies) const {
    VertexList plane = MakeVertexList();
    if (!lowerVerticies || !topVerticies) return plane;
    // Surplus vertices of the longer list are dropped, so each bottom vertex has its top partner.
    const std::size_t n = std::min(lowerVerticies->size(), topVerticies->size());
    plane->reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        plane->push_back((*lowerVerticies)[i]);
        plane->push_back((*topVerticies)[i]);
    }
    return plane;
}

}  // namespace Karnwell

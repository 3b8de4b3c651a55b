#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/field_set.hpp"

namespace Karnwell {

/// One stretch of terrain shape: how key vertices are spaced and raised, how long the rule lasts,
/// the angle of its pieces and which placement rules may place while it is current.
class TerrainRule final {
  public:
    enum class TerrainStyle : std::int32_t {
        Repeated = 0,  ///< key heights alternate minimum, maximum, from the rule's start
        Random = 1,    ///< key heights drawn from minimum to maximum, both included
    };
    enum class TerrainLength : std::int32_t {
        Infinite = 0,  ///< stays current for good
        Fixed = 1,     ///< ends once the walk since its start exceeds RuleLength
    };
    /// Whether the placement rule at position Index may place while this rule is current.
    struct AllowedPrefabRule {
        std::string Name;  ///< label only
        std::int32_t Index = 0;
        bool Allowed = false;

        static void describe(tolvaro::FieldSet<AllowedPrefabRule>& f);
    };

    TerrainStyle SelectedTerrainStyle = TerrainStyle::Repeated;
    TerrainLength SelectedTerrainLength = TerrainLength::Infinite;
    float MinimumKeyVertexHeight = 0;
    float MaximumKeyVertexHeight = 0;
    float MinimumKeyVertexSpacing = 0;
    float MaximumKeyVertexSpacing = 0;
    /// Target x spacing of the interpolated vertices between two key vertices.
    float CalculatedVertexSpacing = 0;
    /// Generator distance after which a Fixed rule ends.
    float RuleLength = 0;
    /// Generator distance covered by one terrain piece.
    float MeshLength = 0;
    /// Degrees about z of every piece built under this rule.
    float Angle = 0;
    /// Editor display state; never read.
    bool ExpandedRules = false;
    std::vector<AllowedPrefabRule> AllowedPrefabs;

    /// Fields, and the refusal of data under which the walk could not make pieces or advance.
    static void describe(tolvaro::FieldSet<TerrainRule>& f);
    /// Why this rule cannot work, or "" when it can.
    static std::string Problem(const TerrainRule& rule);
};

std::vector<std::pair<const char*, TerrainRule::TerrainStyle>> enumNames(TerrainRule::TerrainStyle);
std::vector<std::pair<const char*, TerrainRule::TerrainLength>> enumNames(
    TerrainRule::TerrainLength);

/// The terrain rule list as shared by the displayer, its settings and the vertex generator.
using TerrainRuleList = std::vector<std::shared_ptr<TerrainRule>>;

}  // namespace Karnwell

namespace tolvaro {

/// A terrain rule list may name one rule object more than once: an entry {"sameAs": i} stands
/// for the rule object at position i (an earlier one) again.
template <>
struct FieldCodec<Karnwell::TerrainRuleList> {
    static void read(const Value& v, Karnwell::TerrainRuleList& out, BindContext& ctx);
    static Value write(const Karnwell::TerrainRuleList& list);
};

}  // namespace tolvaro

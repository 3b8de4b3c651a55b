/*
 * Binds terrain rules to their data form and refuses values the vertex walk could not work with.
 * The describe functions register each field under its name, and TerrainRule also registers
 * Problem as the check on its values. The list codec builds on those fields: reading makes one
 * rule object per entry or reuses an earlier one through sameAs, and writing does the reverse, so
 * positions that share an object share it again after a round trip.
 */
#include "terrain/terrain_rule.hpp"

#include <cmath>
#include <sstream>

namespace Karnwell {

namespace {
// Default stream formatting keeps the messages short: 0.5 prints as 0.5, where std::to_string
// would give 0.500000.
std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

std::vector<std::pair<const char*, TerrainRule::TerrainStyle>> enumNames(
    TerrainRule::TerrainStyle) {
    return {{"Repeated", TerrainRule::TerrainStyle::Repeated},
            {"Random", TerrainRule::TerrainStyle::Random}};
}

std::vector<std::pair<const char*, TerrainRule::TerrainLength>> enumNames(
    TerrainRule::TerrainLength) {
    return {{"Infinite", TerrainRule::TerrainLength::Infinite},
            {"Fixed", TerrainRule::TerrainLength::Fixed}};
}

void TerrainRule::AllowedPrefabRule::describe(tolvaro::FieldSet<AllowedPrefabRule>& f) {
    f.field("Name", &AllowedPrefabRule::Name)
        .field("Index", &AllowedPrefabRule::Index)
        .field("Allowed", &AllowedPrefabRule::Allowed);
}

void TerrainRule::describe(tolvaro::FieldSet<TerrainRule>& f) {
    f.field("SelectedTerrainStyle", &TerrainRule::SelectedTerrainStyle)
        .field("SelectedTerrainLength", &TerrainRule::SelectedTerrainLength)
        .field("MinimumKeyVertexHeight", &TerrainRule::MinimumKeyVertexHeight)
        .field("MaximumKeyVertexHeight", &TerrainRule::MaximumKeyVertexHeight)
        .field("MinimumKeyVertexSpacing", &TerrainRule::MinimumKeyVertexSpacing)
        .field("MaximumKeyVertexSpacing", &TerrainRule::MaximumKeyVertexSpacing)
        .field("CalculatedVertexSpacing", &TerrainRule::CalculatedVertexSpacing)
        .field("RuleLength", &TerrainRule::RuleLength)
        .field("MeshLength", &TerrainRule::MeshLength)
        .field("Angle", &TerrainRule::Angle)
        .field("ExpandedRules", &TerrainRule::ExpandedRules)
        .field("AllowedPrefabs", &TerrainRule::AllowedPrefabs)
        .check(&TerrainRule::Problem);
}

// Returns the message of the first check that fails. Several comparisons are negated on purpose:
// NaN makes every ordering comparison false, so !(x > 0) refuses it while x <= 0 would let it
// through.
std::string TerrainRule::Problem(const TerrainRule& r) {
    // Each of these would hang the game (no step forward, endless interpolation) or make every
    // piece fail (fewer than two key vertices per piece), so they are refused at load.
    if (!(r.CalculatedVertexSpacing > 0))
        return "CalculatedVertexSpacing must be greater than 0 (found " +
               number(r.CalculatedVertexSpacing) + ")";
    if (!(r.MinimumKeyVertexSpacing > 0))
        return "MinimumKeyVertexSpacing must be greater than 0 (found " +
               number(r.MinimumKeyVertexSpacing) + ")";
    // A NaN maximum passes this test and is caught by the negated comparison that follows.
    if (r.MinimumKeyVertexSpacing > r.MaximumKeyVertexSpacing)
        return "MinimumKeyVertexSpacing (" + number(r.MinimumKeyVertexSpacing) +
               ") must not exceed MaximumKeyVertexSpacing (" + number(r.MaximumKeyVertexSpacing) +
               ")";
    // With MeshLength 10 and a spacing of 10 one step would cover the piece and leave a single key
    // vertex. With 9 the first step stops short of 10, so a second one follows unless a Fixed rule
    // ends first.
    if (!(r.MaximumKeyVertexSpacing < r.MeshLength))
        return "MaximumKeyVertexSpacing (" + number(r.MaximumKeyVertexSpacing) +
               ") must be less than MeshLength (" + number(r.MeshLength) +
               ") so that a piece gets two key vertices";
    // At 90 degrees or more the chain stops moving right and could never reach the view.
    if (!(std::fabs(r.Angle) < 90))
        return "Angle must lie between -90 and 90 degrees (found " + number(r.Angle) + ")";
    return "";
}

}  // namespace Karnwell

namespace tolvaro {

// Fills a local list and moves it into out at the very end, so a bad entry throws with out
// unchanged.
void FieldCodec<Karnwell::TerrainRuleList>::read(const Value& v, Karnwell::TerrainRuleList& out,
                                                 BindContext& ctx) {
    if (!v.isArray()) field_detail::mismatch("a list", v);
    Karnwell::TerrainRuleList made;
    made.reserve(v.asArray().size());
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& item = v.asArray()[i];
        try {
            const Value* same = item.find("sameAs");
            // The reference form counts only when sameAs is the sole key; with other keys beside
            // it the entry is read as an ordinary rule.
            if (same && item.asObject().size() == 1) {
                int index = 0;
                FieldCodec<int>::read(*same, index, ctx);
                // The sign is tested before the cast, which would turn a negative index into a
                // huge one. Entry 2 may name 0 or 1, both already in made; naming itself or a
                // later entry is refused.
                if (index < 0 || static_cast<std::size_t>(index) >= i)
                    throw FieldError("sameAs", "must name an earlier position of the list (0 to " +
                                                   std::to_string(static_cast<long>(i) - 1) +
                                                   "), found " + std::to_string(index));
                // Copies the pointer, not the rule, so both positions hold one object. A reference
                // to an entry that was itself a reference works too, because made already holds
                // the resolved pointer.
                made.push_back(made[static_cast<std::size_t>(index)]);
                continue;
            }
            if (!item.isObject()) field_detail::mismatch("a terrain rule", item);
            auto rule = std::make_shared<Karnwell::TerrainRule>();
            fieldsOf<Karnwell::TerrainRule>().apply(*rule, item, ctx);
            made.push_back(std::move(rule));
        } catch (const FieldError& e) {
            // Hands on the entry's position, [2] for the third entry, so the error can be traced
            // to its place in the list.
            throw e.within("[" + std::to_string(i) + "]");
        }
    }
    out = std::move(made);
}

Value FieldCodec<Karnwell::TerrainRuleList>::write(const Karnwell::TerrainRuleList& list) {
    Value::Array a;
    a.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::size_t first = i;
        // Compares pointers, not field values: two separate rules with equal fields are both
        // written in full. Scanning from the front finds the earliest holder, so A, B, A, A
        // becomes A, B, sameAs 0, sameAs 0, and each reference points at a full entry before it,
        // as read demands.
        for (std::size_t j = 0; j < i; ++j) {
            if (list[j] == list[i]) {
                first = j;
                break;
            }
        }
        if (first != i) {
            Value same = Value::Object{};
            same.set("sameAs", static_cast<int>(first));
            a.push_back(std::move(same));
        } else {
            a.push_back(list[i] ? fieldsOf<Karnwell::TerrainRule>().write(*list[i]) : Value());
        }
    }
    return a;
}

}  // namespace tolvaro

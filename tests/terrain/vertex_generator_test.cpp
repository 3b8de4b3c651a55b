/*
 * Checks the walk that lays out key vertices, the vertices interpolated between them, the change
 * from one rule to the next, and the vector helpers used to place meshes. Most tests build rules
 * and settings in memory, construct a generator and call it directly, without a scene. The
 * generator keeps its location, distance and current rule between calls, so successive calls
 * continue one walk and their order matters. Where random draws matter, a second source with the
 * same seed predicts them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/random.hpp"
#include "terrain/transform_helpers.hpp"
#include "terrain/vertex_generator.hpp"

namespace tolvaro::test {
namespace {

using Karnwell::Settings;
using Karnwell::TerrainRule;
using Karnwell::VertexGenerator;
using Karnwell::VertexList;
using Style = TerrainRule::TerrainStyle;
using Length = TerrainRule::TerrainLength;

// With ruleLength left at 0, a Fixed rule is over at the first update after any step forward. An
// Infinite rule has no such end.
std::shared_ptr<TerrainRule> rule(Style style, Length length, float minHeight, float maxHeight,
                                  float minSpacing, float maxSpacing, float meshLength,
                                  float ruleLength = 0) {
    auto r = std::make_shared<TerrainRule>();
    r->SelectedTerrainStyle = style;
    r->SelectedTerrainLength = length;
    r->MinimumKeyVertexHeight = minHeight;
    r->MaximumKeyVertexHeight = maxHeight;
    r->MinimumKeyVertexSpacing = minSpacing;
    r->MaximumKeyVertexSpacing = maxSpacing;
    r->CalculatedVertexSpacing = 1;
    r->MeshLength = meshLength;
    r->RuleLength = ruleLength;
    return r;
}

// Only z of the start point can be chosen, because interpolated vertices take it over. The
// placement rules are an empty list, not a null pointer.
std::shared_ptr<Settings> settingsWith(Karnwell::TerrainRuleList rules, float z = 0) {
    auto s = std::make_shared<Settings>();
    s->Rules = std::make_shared<Karnwell::TerrainRuleList>(std::move(rules));
    s->PrefabRules = std::make_shared<std::vector<Karnwell::PrefabRule>>();
    s->OriginalStartPoint = {0, 0, z};
    return s;
}

VertexList list(std::vector<Vec3> v) {
    return std::make_shared<std::vector<Vec3>>(std::move(v));
}

TEST(VertexGeneratorTest, RefusesToStartWithoutRules) {
    Random random;
    // Covers a list with no rules in it as well as settings whose list was not filled in. The
    // exception is caught by hand so that its message can be compared too.
    for (auto s : {settingsWith({}), std::make_shared<Settings>()}) {
        try {
            VertexGenerator vg(s, random);
            ADD_FAILURE() << "constructed without rules";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Terrain rules required to generate vertices");
        }
    }
}

TEST(VertexGeneratorTest, InterpolationCountsFollowTheRoundedUpGap) {
    // The gap is rounded up to a whole number before it is divided by the spacing, and the
    // quotient is rounded up again. For 0.5 and 0.7 that is 1 / 0.7 = 1.43, so 2 parts; dividing
    // 0.5 directly would give one part and no vertex between.
    const struct {
        float dx, spacing;
        int interpolated;
    } cases[] = {
        {5.3f, 1, 5},                             // ceil(5.3) = 6 parts
        {0.4f, 1, 0},                             // one part: joined directly
        {0.5f, 0.7f, 1},                          // ceil(1 / 0.7) = 2 parts
        {2, 1, 1},       {-1, 1, 0}, {3, -1, 0},  // a negative spacing joins directly
    };
    Random random;
    for (const auto& c : cases) {
        VertexGenerator vg(settingsWith({rule(Style::Random, Length::Infinite, 0, 0, 1, 1, 10)}, 7),
                           random);
        vg.CalculatedVertexSpacing = c.spacing;
        const VertexList all = vg.GenerateCalculatedVertices(list({{0, 0, 1}, {c.dx, 2, 1}}));
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " spacing " << c.spacing);
        ASSERT_EQ(all->size(), static_cast<std::size_t>(c.interpolated + 2));
        EXPECT_EQ(all->front(), Vec3(0, 0, 1));
        EXPECT_EQ(all->back(), Vec3(c.dx, 2, 1));
        const int parts = c.interpolated + 1;
        for (int j = 1; j <= c.interpolated; ++j) {
            const Vec3 v = (*all)[static_cast<std::size_t>(j)];
            EXPECT_FLOAT_EQ(v.x, c.dx / parts * j);
            // Heights follow half a cosine wave, flat at both keys, while x advances evenly. With
            // 6 parts, the first vertex has (1 - cos 30°) / 2 = 0.067, so its y is 0.134 of the
            // full 2.
            const float mu2 = (1 - std::cos(static_cast<float>(j) / parts * kPi)) * 0.5f;
            EXPECT_FLOAT_EQ(v.y, 2 * mu2);
            EXPECT_EQ(v.z, 7) << "interpolated vertices take the start point's z";
        }
    }
}

TEST(VertexGeneratorTest, ThreeKeyVerticesKeepTheirPlacesAndTheLastComesOnce) {
    Random random;
    VertexGenerator vg(settingsWith({rule(Style::Random, Length::Infinite, 0, 0, 1, 1, 10)}),
                       random);
    vg.CalculatedVertexSpacing = 1;
    const VertexList all =
        vg.GenerateCalculatedVertices(list({{0, 0, 0}, {2, 4, 0}, {3.5f, 0, 0}}));
    // Gaps of 2 and 1.5 both round up to 2 parts, giving one vertex between each pair. The middle
    // key ends one pair and starts the next but is stored once.
    ASSERT_EQ(all->size(), 5u);  // key0, 1 between, key1, 1 between, key2
    EXPECT_EQ((*all)[0], Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ((*all)[1].x, 1);
    EXPECT_FLOAT_EQ((*all)[1].y, 2);
    EXPECT_EQ((*all)[2], Vec3(2, 4, 0));
    EXPECT_FLOAT_EQ((*all)[3].x, 2.75f);
    EXPECT_EQ((*all)[4], Vec3(3.5f, 0, 0));
    // A single key forms no pair, so the result is empty and even that key is left out.
    EXPECT_EQ(vg.GenerateCalculatedVertices(list({{0, 0, 0}}))->size(), 0u);
}

TEST(VertexGeneratorTest, RepeatedHeightsAlternateAndRepeatAcrossAJoint) {
    // 3.5 units per piece with steps of 1 gives 4 keys; exactly 3 gives 3.
    const struct {
        float meshLength;
        std::vector<std::vector<float>> pieces;
    } cases[] = {
        {3.5f, {{0, 4, 0, 4}, {4, 0, 4, 0}, {0, 4, 0, 4}}},
        {3, {{0, 4, 0}, {0, 4, 0}}},
    };
    for (const auto& c : cases) {
        Random random;
        VertexGenerator vg(
            settingsWith({rule(Style::Repeated, Length::Infinite, 0, 4, 1, 1, c.meshLength)}),
            random);
        // Runs on across the pieces, as keys continue from the last location. A new piece begins
        // at the height where the previous one ended, so that both sides of a joint match.
        float x = 0;
        for (const auto& heights : c.pieces) {
            const VertexList keys = vg.GenerateKeyVerticies(true);
            ASSERT_EQ(keys->size(), heights.size());
            for (std::size_t i = 0; i < heights.size(); ++i) {
                x += 1;
                EXPECT_EQ((*keys)[i], Vec3(x, heights[i], 0)) << "key " << i;
            }
        }
    }
}

TEST(VertexGeneratorTest, RepeatedStyleWithoutUpdateAdvancesButAddsNothing) {
    Random random;
    VertexGenerator vg(settingsWith({rule(Style::Repeated, Length::Infinite, 0, 4, 1, 1, 3)}),
                       random);
    // The walk still takes three steps of 1, but no key is stored and the top/bottom switch stays
    // as it was.
    EXPECT_TRUE(vg.GenerateKeyVerticies(false)->empty());
    EXPECT_EQ(vg.CurrentLocation, 3);
    EXPECT_EQ(vg.TotalDistanceTraveled, 3);
    EXPECT_FALSE(vg.RepeatingPointsAtTop);
}

TEST(VertexGeneratorTest, DrawsTheStepBeforeTheHeightAndSkipsEqualSpacings) {
    // Unequal spacing: a step draw then a height draw per key. Equal spacing: only heights,
    // even for equal heights.
    const struct {
        float minSpacing, maxSpacing, minHeight, maxHeight;
        bool drawsStep;
    } cases[] = {{0.5f, 1.5f, -2, 3, true}, {1, 1, 2, 2, false}};
    for (const auto& c : cases) {
        // Both sources start from one seed, and `reference` repeats the expected draws in order. A
        // swapped, extra or missing draw would shift the sequence and break a later comparison.
        Random random(42), reference(42);
        VertexGenerator vg(settingsWith({rule(Style::Random, Length::Infinite, c.minHeight,
                                              c.maxHeight, c.minSpacing, c.maxSpacing, 6)}),
                           random);
        const VertexList keys = vg.GenerateKeyVerticies(true);
        // Steps are at most 1.5, so three of them cover no more than 4.5 of the 6 units and a
        // fourth key is needed.
        ASSERT_GE(keys->size(), 4u);
        float x = 0;
        for (const Vec3& k : *keys) {
            x += c.drawsStep ? reference.range(c.minSpacing, c.maxSpacing) : c.minSpacing;
            EXPECT_EQ(k.x, x);
            EXPECT_EQ(k.y, reference.range(c.minHeight, c.maxHeight));
        }
        EXPECT_EQ(random.nextU32(), reference.nextU32()) << "no other draws";
    }
}

TEST(VertexGeneratorTest, FixedRuleEndsOnlyWhenStrictlyBeyondItsLength) {
    Random random;
    auto fixed = rule(Style::Random, Length::Fixed, 0, 0, 1, 1, 10, 3);
    auto next = rule(Style::Random, Length::Infinite, 0, 0, 1, 1, 10);
    VertexGenerator vg(settingsWith({fixed, next}), random);
    // At a distance of exactly 3 the rule goes on: keys at 1, 2, 3 and 4.
    const VertexList keys = vg.GenerateKeyVerticies(true);
    // The mesh length of 10 would allow more keys, but the piece is cut off where the rule ends,
    // so one piece holds keys of one rule only.
    EXPECT_EQ(keys->size(), 4u);
    EXPECT_EQ(vg.CurrentTerrainRule, next);
    EXPECT_EQ(vg.RuleStartLocation, 4);
    EXPECT_EQ(vg.DistanceTraveledSinceRuleStart(), 0);

    VertexGenerator direct(settingsWith({fixed, next}), random);
    direct.TotalDistanceTraveled = direct.CurrentLocation = 3;
    // Set by hand to show that the switch survives an update that keeps the rule and is cleared by
    // one that changes it.
    direct.RepeatingPointsAtTop = true;
    direct.UpdateTerrainRule();
    EXPECT_EQ(direct.CurrentTerrainRule, fixed);
    EXPECT_TRUE(direct.RepeatingPointsAtTop);
    direct.TotalDistanceTraveled = direct.CurrentLocation = 3.001f;
    direct.UpdateTerrainRule();
    EXPECT_EQ(direct.CurrentTerrainRule, next);
    EXPECT_EQ(direct.RuleStartLocation, 3.001f);
    EXPECT_FALSE(direct.RepeatingPointsAtTop);
}

TEST(VertexGeneratorTest, ARuleListedTwiceIsFoundAtItsFirstPosition) {
    auto a = rule(Style::Random, Length::Fixed, 0, 0, 1, 1, 10);
    auto b = rule(Style::Random, Length::Fixed, 0, 0, 1, 1, 10);
    auto c = rule(Style::Random, Length::Fixed, 0, 0, 1, 1, 10);
    const struct {
        // Rules are told apart by pointer, as a, b and c hold equal values. In {a, b, a, c}, the a
        // reached after b is looked up at position 0 again, so b follows and c is not reached.
        Karnwell::TerrainRuleList rules;
        std::vector<std::shared_ptr<TerrainRule>> sequence;
    } cases[] = {
        {{a, b, a}, {a, a, a}},        // a is also the last element: back to element 0
        {{a, b, a, c}, {a, b, a, b}},  // after a comes b, from either occurrence; c never
        {{a, b, c}, {a, b, c, a}},
    };
    Random random;
    for (const auto& tc : cases) {
        VertexGenerator vg(settingsWith(tc.rules), random);
        for (std::size_t i = 0; i < tc.sequence.size(); ++i) {
            EXPECT_EQ(vg.CurrentTerrainRule, tc.sequence[i]) << "step " << i;
            // Distance and location move together by 1, which exceeds the rule length of 0 and so
            // forces a change at each update.
            vg.TotalDistanceTraveled = vg.CurrentLocation = vg.CurrentLocation + 1;
            vg.UpdateTerrainRule();
        }
    }
    VertexGenerator vg(settingsWith({a, b, a}), random);
    EXPECT_EQ(vg.GetCurrentTerrainRuleIndex(), 0);
    // A rule that is not in the list has no position, reported as -1.
    vg.CurrentTerrainRule = c;
    EXPECT_EQ(vg.GetCurrentTerrainRuleIndex(), -1);
}

TEST(VertexGeneratorTest, WithoutLoopingTheLastRuleEndsTheWalk) {
    Random random;
    VertexGenerator vg(settingsWith({rule(Style::Random, Length::Fixed, 0, 0, 1, 1, 10, 2)}),
                       random);
    vg.LoopRules = false;
    // Keys fall at 1, 2 and 3; 3 is the first beyond the length of 2. The piece that ends the last
    // rule is still returned, and only the next call gives null, as distinct from an empty list.
    EXPECT_EQ(vg.GenerateKeyVerticies(true)->size(), 3u);
    EXPECT_EQ(vg.CurrentTerrainRule, nullptr);
    EXPECT_EQ(vg.GenerateKeyVerticies(true), nullptr);
}

TEST(TransformHelpersTest, TurnsMovesAndFindsPointsAlongLines) {
    const Karnwell::TransformHelpers th;
    // A positive angle in degrees turns counterclockwise about the origin in the x-y plane and
    // leaves z alone.
    const Vec3 turned = th.RotateVertex({1, 0, 5}, 90);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
    EXPECT_EQ(turned.z, 5);
    EXPECT_EQ(th.RotateVertex({1, 2, 3}, 0), Vec3(1, 2, 3));

    // The line is 5 long, and the expected point is its middle: 1.5 right and 2 up from the start.
    // When both ends coincide there is no direction to follow, and that point comes back.
    EXPECT_EQ(th.GetPointAlongLine({1, 1, 0}, {4, 5, 0}, 2.5f), Vec3(2.5f, 3, 0));
    EXPECT_EQ(th.GetPointAlongLine({1, 1, 0}, {1, 1, 0}, 3), Vec3(1, 1, 0));

    const VertexList original = list({{0, 0, 0}, {1, 2, 0}});
    // A front plane is anchored at its second vertex, the top left one: (1, 2) goes to (10, 0), a
    // shift of (9, -2). The copy leaves the original unchanged for the next call.
    const VertexList copy =
        th.MoveStartVertex(original, {10, 0, 0}, true, Karnwell::MeshPiece::Plane::Front);
    EXPECT_NE(copy, original);
    EXPECT_EQ((*copy)[1], Vec3(10, 0, 0));
    EXPECT_EQ((*original)[1], Vec3(1, 2, 0));
    // A top plane is anchored at its first vertex, the bottom left one, so everything shifts by 10
    // in x. Without a copy, the caller's own list is changed and returned.
    const VertexList moved =
        th.MoveStartVertex(original, {10, 0, 0}, false, Karnwell::MeshPiece::Plane::Top);
    EXPECT_EQ(moved, original);
    EXPECT_EQ((*original)[0], Vec3(10, 0, 0));
    EXPECT_EQ((*original)[1], Vec3(11, 2, 0));
}

}  // namespace
}  // namespace tolvaro::test

/*
 * Checks where copies of prefab templates are placed along the terrain's top edge and how they are
 * recycled. A test loads a scene with its placement rules, lays an edge by hand in the terrain
 * manager and runs a placement pass over it. Rules remember their last location between passes, so
 * a longer edge continues where the shorter one stopped. Cleanup returns copies left of a given x
 * to the pool, from which later passes take them again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/scene.hpp"
#include "terrain/terrain_test_scene.hpp"

namespace tolvaro::test {
namespace {

using Karnwell::PrefabRule;

// A displayer whose top edge the tests lay by hand, with these placement rules.
class PrefabManagerTest : public ::testing::Test {
  protected:
    void load(const std::string& prefabRules) {
        fx.loadSceneText(terrainScene("\"Rules\": [" + ruleJson(1, 10) + "], \"PrefabRules\": [" +
                                      prefabRules + "]"));
    }
    // Looked up on each call, because load() builds a new scene and a kept reference would point
    // into the old one.
    Karnwell::TerrainManager& tm() { return *displayerOf(fx).TerrainManager; }
    Karnwell::PrefabManager& pm() { return *displayerOf(fx).PrefabManager; }
    PrefabRule& rule(std::size_t i) { return (*displayerOf(fx).PrefabRules)[i]; }

    // A flat edge at height 3 with a vertex every `step` from x = 0 to `to`, then a pass.
    void passOverFlatEdge(float to, float step) {
        auto edge = Karnwell::MakeVertexList();
        // The steps in use are whole numbers, which floats add exactly, so the vertex at `to` is
        // not lost to rounding.
        for (float x = 0; x <= to; x += step) edge->push_back({x, 3, 0});
        passOver(edge);
    }
    void passOver(Karnwell::VertexList edge) {
        tm().AllFrontTopVerticies = std::move(edge);
        pm().PlacePrefabs(tm());
    }
    std::vector<float> xs(const std::string& name) {
        std::vector<float> out;
        for (GameObject* o : placedCopies(fx, name)) {
            // Holds for copies without an offset on the flat edge, so sloped or shifted cases read
            // positions directly.
            EXPECT_EQ(o->position().y, 3) << name << " at " << o->position().x;
            out.push_back(o->position().x);
        }
        return out;
    }

    EngineFixture fx;
};

using Xs = std::vector<float>;

// With vertices 4 apart, 10 falls between those at 8 and 12, so the place has to be found along
// the segment and not by picking a vertex.
TEST_F(PrefabManagerTest, GroupsFollowTheRepeatDistanceWhateverTheVertexSpacing) {
    for (float step : {1.0f, 4.0f}) {
        SCOPED_TRACE(step);
        load(prefabRuleJson("Coin", 10));
        passOverFlatEdge(8, step);
        EXPECT_EQ(xs("Coin"), Xs{}) << "no vertex 10 beyond the first one yet";
        passOverFlatEdge(40, step);
        EXPECT_EQ(xs("Coin"), (Xs{10, 20, 30, 40}));
        EXPECT_EQ(rule(0).LastPrefabLocation, Vec3(40, 3, 0));
        EXPECT_EQ(rule(0).CurrentLocation, Vec3(40, 3, 0));
        passOverFlatEdge(40, step);
        EXPECT_EQ(xs("Coin").size(), 4u) << "a second pass over the same edge adds nothing";
    }
}

// The distance counts from the last copy of a group: 10, 12, 14, then 14 + 10 = 24. The third
// group needs 42 on an edge ending at 40, so none of its copies is placed and the rule's location
// stays at 28.
TEST_F(PrefabManagerTest, AGroupBeyondTheEdgesEndIsAbandonedAndRetriedLater) {
    load(prefabRuleJson("Coin", 10, R"("MinGroupSize": 3, "MaxGroupSize": 3,
                                       "MinGroupSpacing": 2, "MaxGroupSpacing": 2)"));
    passOverFlatEdge(40, 1);
    EXPECT_EQ(xs("Coin"), (Xs{10, 12, 14, 24, 26, 28}));
    EXPECT_EQ(rule(0).LastPrefabLocation, Vec3(28, 3, 0)) << "38, 40, 42 did not fit";
    passOverFlatEdge(50, 1);
    EXPECT_EQ(xs("Coin"), (Xs{10, 12, 14, 24, 26, 28, 38, 40, 42}));
}

TEST_F(PrefabManagerTest, ADisallowedRuleStillAdvancesAndLeavesAGap) {
    load(prefabRuleJson("Coin", 10) + ", " + prefabRuleJson("Bush", 15));
    passOverFlatEdge(30, 1);
    auto& allowed = tm().VertexGen->CurrentTerrainRule->AllowedPrefabs;
    // A copy, since the next line overwrites the list that `allowed` refers to.
    const auto everything = allowed;
    // The number is a rule's index: 1 lets Bush through, 0 with false holds Coin back. Coins at
    // 40, 50 and 60 are skipped, yet the rule moves on to 60 and resumes at 70.
    allowed = {{"bushes only", 1, true}, {"no coins", 0, false}};
    passOverFlatEdge(60, 1);
    EXPECT_EQ(rule(0).LastPrefabLocation, Vec3(60, 3, 0));
    allowed = everything;
    passOverFlatEdge(90, 1);
    EXPECT_EQ(xs("Coin"), (Xs{10, 20, 30, 70, 80, 90}));
    EXPECT_EQ(xs("Bush"), (Xs{15, 30, 45, 60, 75, 90}));
    allowed.clear();  // an empty list forbids every rule
    passOverFlatEdge(120, 1);
    EXPECT_EQ(xs("Coin").size(), 6u);
    EXPECT_EQ(xs("Bush").size(), 6u);
}

// Both limits are inclusive, as the copies at 50 and 70 show, and a limit whose Use flag is false
// has no effect.
TEST_F(PrefabManagerTest, DistanceLimitsKeepCopiesInsideTheirRange) {
    const struct {
        const char* limits;
        Xs expected;
    } cases[] = {
        {R"("UseMinDistance": true, "MinDistance": 50)", {50, 60, 70, 80, 90, 100}},
        {R"("UseMaxDistance": true, "MaxDistance": 70)", {10, 20, 30, 40, 50, 60, 70}},
        {R"("UseMinDistance": true, "MinDistance": 50, "UseMaxDistance": true,
            "MaxDistance": 70)",
         {50, 60, 70}},
        {R"("UseMinDistance": false, "MinDistance": 50)",
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
    };
    for (const auto& c : cases) {
        load(prefabRuleJson("Coin", 10, c.limits));
        passOverFlatEdge(100, 1);
        EXPECT_EQ(xs("Coin"), c.expected) << c.limits;
    }
}

TEST_F(PrefabManagerTest, ARuleWithoutTemplateStopsTheRulesAfterIt) {
    load(prefabRuleJson("Coin", 10) + R"(, {"MinRepeatDistance": 10, "MaxRepeatDistance": 10}, )" +
         prefabRuleJson("Bush", 10));
    passOverFlatEdge(30, 1);
    EXPECT_EQ(xs("Coin").size(), 3u);
    EXPECT_EQ(xs("Bush"), Xs{});
    // The third rule was not even evaluated: its location still has its initial value.
    EXPECT_EQ(rule(2).CurrentLocation, Vec3{});
}

// Counted from -50 the next place would be -40, left of the edge. The rule starts over from the
// vertex at x = 0 instead, which gives 10, 20, 30.
TEST_F(PrefabManagerTest, ARuleTrailingBehindTheEdgeRestartsAtItsFirstVertex) {
    load(prefabRuleJson("Coin", 10));
    rule(0).LastPrefabLocation = {-50, 3, 0};
    rule(0).CurrentLocation = {-50, 3, 0};
    passOverFlatEdge(30, 1);
    EXPECT_EQ(xs("Coin"), (Xs{10, 20, 30})) << "nothing placed off the edge";
}

TEST_F(PrefabManagerTest, TiltedCopiesFollowTheSlopeAndAReusedCopyStandsUpright) {
    load(prefabRuleJson("Spike", 5, R"("MatchGroundAngle": true, "Offset": [0, 1, 0])"));
    auto slope = Karnwell::MakeVertexList();
    *slope = {{0, 3, 0}, {10, 13, 0}};
    passOver(slope);
    auto spikes = placedCopies(fx, "Spike");
    ASSERT_EQ(spikes.size(), 1u);
    GameObject* spike = spikes[0];
    // 5 units along the 45 degree slope, then the offset turned with the copy.
    const float d = 5 / std::sqrt(2.0f);
    // d is about 3.54. The offset (0, 1) turned by 45 degrees becomes (-0.71, 0.71), which is d /
    // 5 each way, so the copy stands near (2.83, 7.24).
    EXPECT_NEAR(spike->position().x, d - d / 5, 1e-4);
    EXPECT_NEAR(spike->position().y, 3 + d + d / 5, 1e-4);
    EXPECT_NEAR(spike->rotation().zAngleDegrees(), 45, 1e-3);
    EXPECT_EQ(spike->path(), "Karnwell/Prefab Manager/Spike");

    pm().Cleanup(100);
    EXPECT_FALSE(spike->activeSelf());
    // Otherwise the rule would go on measuring from the spike on the slope.
    rule(0).LastPrefabLocation = {};
    passOverFlatEdge(10, 10);
    spikes = placedCopies(fx, "Spike");
    ASSERT_EQ(spikes.size(), 1u);
    EXPECT_EQ(spikes[0], spike) << "the returned copy is reused";
    EXPECT_EQ(spike->rotation(), Quat::identity());
    // Five units along the flat edge at height 3, plus the upright offset of 1.
    EXPECT_EQ(spike->position(), Vec3(5, 4, 0));

    // Slope limits are inclusive and refuse the 45 degree stretch.
    load(prefabRuleJson("Spike", 5, R"("MinSlope": 0, "MaxSlope": 44.9)"));
    // The edge rises at 45 degrees, just over the limit of 44.9.
    passOver(slope);
    EXPECT_TRUE(placedCopies(fx, "Spike").empty());
    EXPECT_NE(rule(0).LastPrefabLocation, Vec3{}) << "a refused candidate still counts";
}

TEST_F(PrefabManagerTest, ThePoolRecyclesCopiesByTemplateName) {
    load(prefabRuleJson("Coin", 10) + ", " + prefabRuleJson("Bush", 10));
    passOverFlatEdge(30, 1);
    ASSERT_EQ(pm().Pool.Prefabs.size(), 6u);
    const std::vector<GameObject*> oldCoins = placedCopies(fx, "Coin");

    pm().Cleanup(25);  // copies at 10 and 20 of both rules go back
    EXPECT_EQ(placedCopies(fx, "Coin").size(), 1u);
    EXPECT_EQ(placedCopies(fx, "Bush").size(), 1u);
    // Places at 40 and 50 for both rules need four copies, exactly what the clean-up freed.
    passOverFlatEdge(50, 1);
    EXPECT_EQ(pm().Pool.Prefabs.size(), 6u) << "no new copies while free ones exist";
    EXPECT_EQ(xs("Coin"), (Xs{30, 40, 50}));
    EXPECT_EQ(xs("Bush"), (Xs{30, 40, 50}));
    const std::vector<GameObject*> coins = placedCopies(fx, "Coin");
    // The copy freed from 10 now stands at 40 and the one from 20 at 50, so free entries are taken
    // in pool order.
    EXPECT_EQ(coins[1], oldCoins[0]);
    EXPECT_EQ(coins[2], oldCoins[1]);
    // The type stored with an entry must match the object's name, or a request for a coin could be
    // served with a bush.
    for (const auto& entry : pm().Pool.Prefabs)
        EXPECT_EQ(entry.Prefab.lock()->name(), entry.PrefabType);

    // A picked-up copy goes back; an object the pool never made is left alone.
    GameObject* camera = fx.find("Main Camera");
    pm().Pool.Remove(*camera);
    EXPECT_TRUE(camera->activeSelf());
    for (const auto& entry : pm().Pool.Prefabs) EXPECT_TRUE(entry.IsSpawned);
    pm().Pool.Remove(*coins[0]);
    EXPECT_FALSE(coins[0]->activeSelf());
    passOverFlatEdge(60, 1);
    EXPECT_EQ(pm().Pool.Prefabs.size(), 7u) << "the one free coin served, the bush needed a copy";
    EXPECT_EQ(placedCopies(fx, "Coin").back(), coins[0]);
}

}  // namespace
}  // namespace tolvaro::test

/*
 * Runs the terrain displayer inside a real engine and checks when it extends the level, what it
 * removes and which scene data it accepts. Loading a scene sets up its managers, and stepping
 * frames runs its passes. A pass extends the terrain until it reaches 100 units beyond the view's
 * right edge, places prefabs on it and drops what lies far behind. Most tests move the camera by
 * hand and compare the chain's farthest x before and after. The last one follows a long walk and
 * bounds the number of objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/scene.hpp"
#include "platform/core/scene_error.hpp"
#include "platform/render/camera.hpp"
#include "terrain/terrain_test_scene.hpp"

namespace tolvaro::test {
namespace {

using Karnwell::TerrainDisplayer;

constexpr float kFrame = FrameClock::kFixedStep;

// Flat pieces from Karnwell at (0, 3, 0), each 9 units long; coins every 10 units.
std::string flatLevel(const std::string& prefabRules = prefabRuleJson("Coin", 10)) {
    return "\"Rules\": [" + ruleJson(1, 10) + "], \"PrefabRules\": [" + prefabRules + "]";
}

void moveCamera(EngineFixture& fx, float dx) {
    GameObject* camera = fx.find("Main Camera");
    camera->setPosition(camera->position() + Vec3(dx, 0, 0));
}

// Parses without building a scene. An empty result means the text was accepted; exceptions other
// than SceneError pass through and fail the test.
std::string loadError(EngineFixture& fx, const std::string& json) {
    try {
        fx.engine->loader().parse(json, "level.json", "Level");
    } catch (const SceneError& e) {
        return e.what();
    }
    return "";
}

// A right edge at 20 asks for terrain up to 120. Pieces of 9 units laid from x = 0 first reach
// that at 14 * 9 = 126.
TEST(TerrainDisplayerTest, TheFirstFrameBuildsFromTheStartTo100BeyondTheView) {
    EngineFixture fx;
    // The view's right edge at x = 20.
    fx.loadSceneText(terrainScene(flatLevel(), {0, 3, 0}, 20 - kViewHalfWidth));
    TerrainDisplayer& d = displayerOf(fx);
    ASSERT_TRUE(d.TerrainManager && d.PrefabManager);
    EXPECT_EQ(fx.find("Terrain Manager"), nullptr) << "set-up ends with a clean-up";
    EXPECT_EQ(d.settings()->OriginalStartPoint, Vec3(0, 3, 0));
    EXPECT_EQ(d.settings()->DetailPlaneOffset, Vec3(0, 0.1f, -0.2f));

    fx.step(1);
    EXPECT_GE(d.TerrainManager->GetFarthestX(), 120);
    // A further piece is added only while the chain is short of 120, so the overshoot stays below
    // one piece.
    EXPECT_LT(d.TerrainManager->GetFarthestX(), 120 + 9);
    EXPECT_EQ(d.TerrainManager->Pool.TerrainPieces.front()->FrontMesh()->TopLeftCorner(),
              Vec3(0, 3, 0));
    EXPECT_NE(fx.find("Karnwell/Terrain Manager"), nullptr);
    const auto coins = placedCopies(fx, "Coin");
    // The next coin would stand at 130, past the end of the chain.
    ASSERT_EQ(coins.size(), 12u);  // 10, 20, ... 120
    EXPECT_EQ(coins.front()->position(), Vec3(10, 3, 0));
    EXPECT_TRUE(d.coroutineRunning);
}

TEST(TerrainDisplayerTest, PassesComeAtMostEveryFifthOfASecond) {
    EngineFixture fx;
    fx.loadSceneText(terrainScene(flatLevel(), {0, 3, 0}));
    TerrainDisplayer& d = displayerOf(fx);
    fx.step(1);
    const double firstPass = fx.engine->clock().time;
    const float farthest = d.TerrainManager->GetFarthestX();
    moveCamera(fx, 50);  // the lead runs short at once
    // Steps while the coming frame would still fall within 0.2 s of the first pass. The small
    // tolerance keeps clock rounding from letting in a frame that is already due.
    while (fx.engine->clock().time + kFrame < firstPass + 0.2 - 1e-6) {
        fx.step(1);
        ASSERT_EQ(d.TerrainManager->GetFarthestX(), farthest)
            << "a pass " << fx.engine->clock().time - firstPass << " s after the first";
    }
    // These frames carry the clock over the limit, and a single pass has to make up the whole 50
    // unit jump.
    fx.step(2);
    EXPECT_GE(d.TerrainManager->GetFarthestX(), 50 + kViewHalfWidth + 100);
}

// The chain ends at 126 where 120 is needed. Moving by 5.5 raises the need to 125.5 and nothing
// may change; one more unit makes it 126.5 and the next pass must extend.
TEST(TerrainDisplayerTest, NothingIsBuiltOrRemovedWhileTheLeadSuffices) {
    EngineFixture fx;
    fx.loadSceneText(terrainScene(flatLevel(), {0, 3, 0}, 12));
    TerrainDisplayer& d = displayerOf(fx);
    fx.step(1);
    // A copy of the list, so that the later comparison would notice pieces replaced as well as
    // added.
    const auto pieces = d.TerrainManager->Pool.TerrainPieces;
    ASSERT_EQ(d.TerrainManager->GetFarthestX(), 126);  // 6 units more than the lead
    moveCamera(fx, 5.5f);
    fx.step(60);
    EXPECT_EQ(d.TerrainManager->Pool.TerrainPieces, pieces);
    EXPECT_EQ(placedCopies(fx, "Coin").size(), 12u);
    moveCamera(fx, 1);
    fx.step(14);
    EXPECT_GT(d.TerrainManager->GetFarthestX(), 126);
}

// The limit is the left edge minus 100. At 108 it is 8, and the piece ending at 9 stays. At 110 it
// is 10, so the piece goes while the coin standing exactly there stays. At 110.5 both go.
TEST(TerrainDisplayerTest, WhatEndsMoreThan100LeftOfTheViewGoesInTheNextExtendingPass) {
    // The first piece ends at x = 9 and the first coin stands at 10.
    const struct {
        float leftEdge;
        bool pieceRemoved, coinRemoved;
    } cases[] = {{108, false, false}, {110, true, false}, {110.5f, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftEdge);
        EngineFixture fx;
        fx.loadSceneText(terrainScene(flatLevel(), {0, 3, 0}, kViewHalfWidth));
        TerrainDisplayer& d = displayerOf(fx);
        fx.step(1);
        // Keeps the piece reachable after the pool has dropped it, so its object can be examined
        // below.
        const auto first = d.TerrainManager->Pool.TerrainPieces.front();
        moveCamera(fx, c.leftEdge);
        fx.step(14);
        // Removal belongs to passes that extend the chain, so without this the removal checks
        // would prove nothing.
        ASSERT_GT(d.TerrainManager->GetFarthestX(), 200) << "the pass extended the terrain";
        EXPECT_EQ(d.TerrainManager->Pool.TerrainPieces.front() != first, c.pieceRemoved);
        // A cleared pointer and an object marked as destroyed both count as removed.
        EXPECT_EQ(first->TerrainObject.get() == nullptr || first->TerrainObject->isDestroyed(),
                  c.pieceRemoved);
        EXPECT_EQ(placedCopies(fx, "Coin").front()->position().x, c.coinRemoved ? 20 : 10);
    }
}

// Stands for the rope control, which tunes placement rules in its scene-start step.
class RuleTuner final : public ComponentOf<RuleTuner> {
  public:
    // Writes straight into the displayer's live rule list, where index 2 is Spike and index 0 is
    // Coin. These writes must land before the first pass, although this object comes after the
    // displayer in the scene.
    void start() override {
        auto* d = ctx().scene().find("Karnwell")->getComponent<TerrainDisplayer>();
        (*d->PrefabRules)[2].MinRepeatDistance = 7;
        (*d->PrefabRules)[2].MaxRepeatDistance = 7;
        (*d->PrefabRules)[0].Offset = {0, 1, 0};
    }
};

TEST(TerrainDisplayerTest, PlacementRuleWritesAtSceneStartShapeTheFirstPass) {
    // The type has to be registered before the scene text that names it is parsed.
    EngineFixture fx([](ComponentRegistry& r) { r.add<RuleTuner>("RuleTuner"); });
    fx.loadSceneText(
        terrainScene(flatLevel(prefabRuleJson("Coin", 10) + ", " + prefabRuleJson("Bush", 10) +
                               ", " + prefabRuleJson("Spike", 10)),
                     {0, 3, 0}, 0, R"(, {"name": "Rope", "components": [{"type": "RuleTuner"}]})"));
    fx.step(1);
    const auto spikes = placedCopies(fx, "Spike");
    ASSERT_GE(spikes.size(), 3u);
    // The tuned distance of 7 gives 7, 14 and 21 in place of the loaded 10, 20, 30.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(spikes[i]->position(), Vec3(7.0f * static_cast<float>(i + 1), 3, 0));
    // Bush is the untouched rule: it keeps its distance of 10 and height 3, while the coin below
    // is lifted to 4 by its new offset.
    EXPECT_EQ(placedCopies(fx, "Bush").front()->position(), Vec3(10, 3, 0));
    EXPECT_EQ(placedCopies(fx, "Coin").front()->position(), Vec3(10, 4, 0));
    // The settings see the displayer's own lists.
    TerrainDisplayer& d = displayerOf(fx);
    // Pointers are compared here: with separate copies, a later write to one list would not show
    // in the other.
    EXPECT_EQ(d.settings()->PrefabRules, d.PrefabRules);
    EXPECT_EQ(d.settings()->Rules, d.Rules);
}

// Copying the displayer's own object would bring a second displayer into the scene. Coin comes
// first in the list on purpose of the check, as a rule without a template stops those after it.
TEST(TerrainDisplayerTest, ARuleMayNotCopyTheDisplayersOwnObject) {
    EngineFixture fx;
    fx.loadSceneText(terrainScene(
        flatLevel(prefabRuleJson("Coin", 10) + ", " + prefabRuleJson("Karnwell", 10)), {0, 3, 0}));
    EXPECT_EQ(fx.captured.count("PrefabRules[1].PrefabToClone 'Karnwell' holds the displayer "
                                "itself; the rule is left without a template"),
              1);
    fx.step(30);
    EXPECT_FALSE(placedCopies(fx, "Coin").empty());  // the other rules go on placing
    EXPECT_TRUE(placedCopies(fx, "Karnwell").empty());
    EXPECT_EQ(fx.engine->scene().findAll("Karnwell").size(), 1u);
}

TEST(TerrainDisplayerTest, SceneDataMayListOneRuleObjectTwice) {
    EngineFixture fx;
    fx.loadSceneText(terrainScene(
        "\"Rules\": [" + ruleJson(1, 10, R"("SelectedTerrainLength": "Fixed", "RuleLength": 20)") +
            ", " + ruleJson(2, 10) + R"(, {"sameAs": 0}])",
        {0, 3, 0}));
    TerrainDisplayer& d = displayerOf(fx);
    ASSERT_EQ(d.Rules->size(), 3u);
    // Pointer equality: the third entry is the first rule itself, not another rule with equal
    // values.
    EXPECT_EQ((*d.Rules)[0], (*d.Rules)[2]);
    EXPECT_NE((*d.Rules)[0], (*d.Rules)[1]);
    EXPECT_EQ(d.TerrainManager->VertexGen->TerrainRules, d.Rules);

    const Value written = fieldsOf<TerrainDisplayer>().write(d);
    const Value& rules = *written.find("Rules");
    ASSERT_EQ(rules.asArray().size(), 3u);
    // Writing keeps the sharing, so the repeated rule comes out as a reference to position 0 and
    // reading it back gives the same shape.
    EXPECT_EQ(rules.asArray()[2].find("sameAs")->asNumber(), 0);
    EXPECT_EQ(rules.asArray()[1].find("MinimumKeyVertexSpacing")->asNumber(), 2);

    // A copy of the component has lists of its own with the same shape.
    const auto cloned = d.clone();
    const auto& copy = static_cast<const TerrainDisplayer&>(*cloned);
    EXPECT_NE(copy.Rules, d.Rules);
    EXPECT_NE((*copy.Rules)[0], (*d.Rules)[0]);
    // Cloning has to map the shared rule to one new object; copying entry by entry would split it
    // in two.
    EXPECT_EQ((*copy.Rules)[0], (*copy.Rules)[2]);
    EXPECT_NE(copy.PrefabRules, d.PrefabRules);
    // Managers are built at run time and belong to one displayer, so a clone starts without them.
    EXPECT_EQ(copy.TerrainManager, nullptr);
}

// The faulty rule is third behind two good ones, so the error must name position 2. The cases at
// 10 and 90 sit exactly on their limits and show that both are exclusive.
TEST(TerrainDisplayerTest, RuleDataThatCannotWorkIsRefusedAtLoad) {
    EngineFixture fx;
    const struct {
        const char* rule;
        const char* message;
    } cases[] = {
        {R"("CalculatedVertexSpacing": 0)", "CalculatedVertexSpacing must be greater than 0"},
        {R"("CalculatedVertexSpacing": -0.5)", "CalculatedVertexSpacing must be greater than 0"},
        {R"("MinimumKeyVertexSpacing": 0)", "MinimumKeyVertexSpacing must be greater than 0"},
        {R"("MinimumKeyVertexSpacing": -1, "MaximumKeyVertexSpacing": 2)",
         "MinimumKeyVertexSpacing must be greater than 0"},
        {R"("MaximumKeyVertexSpacing": 10)", "must be less than MeshLength (10)"},
        {R"("MaximumKeyVertexSpacing": 12)", "must be less than MeshLength (10)"},
        {R"("MinimumKeyVertexSpacing": 3, "MaximumKeyVertexSpacing": 2)",
         "MinimumKeyVertexSpacing (3) must not exceed MaximumKeyVertexSpacing (2)"},
        {R"("Angle": 90)", "Angle must lie between -90 and 90"},
        {R"("SelectedTerrainStyle": "Wavy")", "unknown value 'Wavy'"},
    };
    for (const auto& c : cases) {
        const std::string json =
            terrainScene("\"Rules\": [" + ruleJson(1, 10) + ", " + ruleJson(1, 10) + ", " +
                         ruleJson(1, 10, c.rule) + "]");
        const std::string error = loadError(fx, json);
        EXPECT_NE(error.find("level.json: object 'Karnwell', component 'TerrainDisplayer', "
                             "field 'Rules[2]"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Position 2 would refer to itself and -1 lies before the list; only earlier positions exist
    // when an entry is read.
    for (const char* same : {R"({"sameAs": 2})", R"({"sameAs": -1})"}) {
        const std::string error =
            loadError(fx, terrainScene("\"Rules\": [" + ruleJson(1, 10) + ", " + ruleJson(1, 10) +
                                       ", " + same + "]"));
        EXPECT_NE(error.find("field 'Rules[2].sameAs': must name an earlier position of the list"),
                  std::string::npos)
            << error;
    }
    // A rule length of 0 passes the load checks even though it yields no piece; the next test
    // covers what happens then.
    EXPECT_EQ(
        loadError(fx, terrainScene("\"Rules\": [" + ruleJson(1, 10, R"("RuleLength": 0)") + "]")),
        "");
}

TEST(TerrainDisplayerTest, APassThatCannotBuildAPieceEndsAndSaysSoOnce) {
    EngineFixture fx;
    // A rule that ends after a single key vertex can never give a piece.
    fx.loadSceneText(terrainScene(
        "\"Rules\": [" + ruleJson(1, 10, R"("SelectedTerrainLength": "Fixed", "RuleLength": 0)") +
        "]"));
    // Sixty frames cover several passes, enough for a repeated message to show up in the count.
    fx.step(60);
    TerrainDisplayer& d = displayerOf(fx);
    EXPECT_TRUE(d.TerrainManager->Pool.TerrainPieces.empty());
    EXPECT_EQ(fx.captured.count("the level stops growing"), 1);
    // The generator's location moves on with the failed attempts, so a value this far along proves
    // more than one was made.
    EXPECT_GT(d.TerrainManager->VertexGen->CurrentLocation, 4) << "every pass tried again";
}

// An empty list logs one error however many frames follow, while a null list is accepted silently.
// Neither creates managers or their objects.
TEST(TerrainDisplayerTest, WithoutRulesTheDisplayerStaysIdle) {
    const struct {
        const char* fields;
        int errors;
    } cases[] = {{R"("Rules": [])", 1}, {R"("Rules": null)", 0}};
    for (const auto& c : cases) {
        EngineFixture fx;
        fx.loadSceneText(terrainScene(c.fields));
        fx.step(30);
        EXPECT_EQ(fx.captured.count("Terrain rules required to generate vertices"), c.errors);
        EXPECT_EQ(displayerOf(fx).TerrainManager, nullptr);
        EXPECT_EQ(fx.find("Terrain Manager"), nullptr);
        EXPECT_EQ(fx.find("Prefab Manager"), nullptr);
    }
}

TEST(TerrainDisplayerTest, ALongWalkKeepsTheLevelAroundTheViewWithBoundedObjects) {
    EngineFixture fx;
    std::ifstream file(sourcePath("tests/terrain/fixtures/terrain_walk.json"));
    std::stringstream text;
    text << file.rdbuf();
    fx.loadSceneText(text.str(), "terrain_walk");
    TerrainDisplayer& d = displayerOf(fx);
    const Camera* camera = fx.find("Main Camera")->getComponent<Camera>();
    const float startX = d.settings()->OriginalStartPoint.x;
    // Between passes that extend the chain the view moves at most about a piece and a corner.
    const float slack = 25;
    // Peaks are gathered on every frame, since a count taken at the end could miss a surge along
    // the way.
    std::size_t maxObjects = 0;
    std::size_t maxCopies = 0;
    int frames = 0;
    fx.step(1);
    // The loop does not move the camera itself; the loaded scene has to carry it to x = 10000, or
    // the loop would not end.
    while (camera->gameObject().position().x < 10000) {
        fx.step(1);
        ++frames;
        const float leftX = camera->viewportToWorldPoint({0, 0, 10}).x;
        const float rightX = camera->viewportToWorldPoint({1, 0, 10}).x;
        const auto& pieces = d.TerrainManager->Pool.TerrainPieces;
        ASSERT_FALSE(pieces.empty());
        const float chainStart = pieces.front()->FrontMesh()->TopLeftCorner().x;
        const float firstEnd = pieces.front()->NextTerrainOrigin().x;
        // The view moves on between passes, so the lead may shrink by 20 * 0.25 = 5 units, from
        // 100 to 95.
        ASSERT_GE(d.TerrainManager->GetFarthestX(), rightX + 100 - 20 * 0.25f)
            << "frame " << frames;
        // Guards against removing too early: the chain begins at the original start or at least
        // 100 units left of the view.
        ASSERT_LE(chainStart, std::max(startX, leftX - 100)) << "frame " << frames;
        // Guards against removing too late: the first piece may end at most 125 units left of the
        // view.
        ASSERT_GE(firstEnd, leftX - 100 - slack) << "frame " << frames;
        if (frames % 60 == 0) {
            for (const auto& child : fx.find("Karnwell/Prefab Manager")->children()) {
                // Inactive children are free copies waiting in the pool, still at their old
                // places, so their positions say nothing.
                if (!child->activeSelf()) continue;
                ASSERT_GE(child->position().x, leftX - 100 - slack) << child->name();
                ASSERT_LE(child->position().x, d.TerrainManager->GetFarthestX() + 1)
                    << child->name();
            }
        }
        maxObjects = std::max(maxObjects, fx.engine->scene().objectCount());
        maxCopies = std::max(maxCopies, d.PrefabManager->Pool.Prefabs.size());
    }
    // Unrecycled, 10,000 units would leave thousands of coins and bushes behind.
    EXPECT_LE(maxObjects, 500u);
    EXPECT_LE(maxCopies, 300u);
    int ahead = 0;
    for (const char* name : {"Coin", "Spike", "Bush"})
        for (GameObject* o : placedCopies(fx, name))
            ahead += o->position().x > camera->gameObject().position().x;
    EXPECT_GT(ahead, 10) << "placement keeps up with the walk";
    std::size_t potions = 0;
    // Counts pool entries whether in use or free, so a potion placed long ago and since returned
    // still counts.
    for (const auto& e : d.PrefabManager->Pool.Prefabs) potions += e.PrefabType == "HeartPotion";
    EXPECT_GT(potions, 0u);
}

}  // namespace
}  // namespace tolvaro::test

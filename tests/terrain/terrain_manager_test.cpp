/*
 * Checks how the chain of terrain pieces is built, joined and trimmed. Each test loads a scene
 * from JSON text, takes the manager from the scene's displayer, calls Generate with an x to reach,
 * and then reads the piece pool, the meshes and the shared top edge. The scene has to be loaded
 * before the displayer is looked up. Key spacing is fixed in these rules, so positions can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/scene.hpp"
#include "terrain/terrain_test_scene.hpp"

namespace tolvaro::test {
namespace {

using Karnwell::TerrainManager;
using Karnwell::TerrainPiece;

void expectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

// Scans all rotated vertices, because the furthest point of a turned piece need not be a corner.
// An empty list gives back the seed, -1e30.
float maxX(const TerrainPiece& p) {
    float m = -1e30f;
    for (const Vec3& v : *p.FrontMesh()->RotatedPlaneVerticies) m = std::max(m, v.x);
    return m;
}

float minX(const TerrainPiece& p) {
    float m = 1e30f;
    for (const Vec3& v : *p.FrontMesh()->RotatedPlaneVerticies) m = std::min(m, v.x);
    return m;
}

// Flat pieces from (0, 3, 0): each spans 9 units (10 key vertices 1 apart).
constexpr const char* kFlat = "\"MainPlaneHeight\": 1, \"Rules\": [";

TEST(TerrainManagerTest, AnEmptyPoolStartsAtTheStartPointAndJointsAppearTwiceOnTheEdge) {
    EngineFixture fx;
    fx.loadSceneText(terrainScene(std::string(kFlat) + ruleJson(1, 10) + "]", {0, 3, 0}));
    TerrainManager& tm = *displayerOf(fx).TerrainManager;
    EXPECT_EQ(tm.GetFarthestX(), 0);
    EXPECT_EQ(tm.GetLastTerrainPiece(), nullptr);

    // Two pieces end at 18, short of 20, so a third is added and the chain overshoots to 27.
    tm.Generate(20);
    ASSERT_EQ(tm.Pool.TerrainPieces.size(), 3u);
    EXPECT_EQ(tm.Pool.TerrainPieces[0]->FrontMesh()->TopLeftCorner(), Vec3(0, 3, 0));
    EXPECT_EQ(tm.GetFarthestX(), 27);
    const std::vector<Vec3>& edge = *tm.AllFrontTopVerticies;
    ASSERT_EQ(edge.size(), 30u);
    for (std::size_t i = 0; i < edge.size(); ++i) {
        // The whole-number division counts the joints passed: vertex 9 lies at 9 - 0 = 9, vertex
        // 10 at 10 - 1 = 9, and vertex 29 at 29 - 2 = 27.
        EXPECT_EQ(edge[i], Vec3(static_cast<float>(i - i / 10), 3, 0)) << "vertex " << i;
    }
    EXPECT_EQ(edge[9], edge[10]);
    EXPECT_EQ(edge[19], edge[20]);
    // Each piece keeps one plane, its marker under its grouping object, under the manager.
    for (const auto& piece : tm.Pool.TerrainPieces) {
        EXPECT_EQ(piece->MeshPieces.size(), 1u);
        ASSERT_TRUE(piece->TerrainObject);
        EXPECT_EQ(piece->TerrainObject->path(), "Karnwell/Terrain Manager/TerrainPiece");
        ASSERT_EQ(piece->TerrainObject->children().size(), 1u);
        EXPECT_EQ(piece->TerrainObject->children()[0]->name(), "MeshPiece");
    }
}

TEST(TerrainManagerTest, ACornerPieceBridgesAChangeOfAngle) {
    EngineFixture fx;
    // The first rule ends at key 6, the first one beyond its length of 5, so its piece spans 5
    // units. The second rule is endless and keeps the angle at 30.
    fx.loadSceneText(terrainScene(
        "\"MainPlaneHeight\": 1, \"CornerMeshWidth\": 2, \"Rules\": [" +
            ruleJson(1, 10, R"("SelectedTerrainLength": "Fixed", "RuleLength": 5)") + ", " +
            ruleJson(1, 10,
                     R"("Angle": 30, "MinimumKeyVertexHeight": 0, "MaximumKeyVertexHeight": 2)") +
            "]",
        {0, 3, 0}));
    TerrainManager& tm = *displayerOf(fx).TerrainManager;
    tm.Generate(30);
    const auto& pool = tm.Pool.TerrainPieces;
    ASSERT_GE(pool.size(), 4u);
    const TerrainPiece& first = *pool[0];
    const TerrainPiece& corner = *pool[1];
    const TerrainPiece& second = *pool[2];
    EXPECT_EQ(first.TerrainAngle, 0);
    EXPECT_EQ(corner.TerrainAngle, 0);
    EXPECT_EQ(second.TerrainAngle, 30);
    EXPECT_EQ(first.FrontMesh()->TopRightCorner(), Vec3(5, 3, 0));  // keys 1 to 6

    // The second piece keeps its height; its leftmost vertex (a turned one, left of its start)
    // lands the corner's width right of the first piece's rightmost one.
    EXPECT_NEAR(second.FrontMesh()->TopLeftCorner().y, 3, 1e-5);
    // Heights alternate between 0 and 2, so the second key is 1 right and 2 up from the start.
    // Turned by 30 degrees its x becomes 0.866 - 1 = -0.134, which is why the gap is measured from
    // minX and not from the corner.
    EXPECT_LT(minX(second), second.FrontMesh()->TopLeftCorner().x);
    EXPECT_NEAR(minX(second), maxX(first) + 2, 1e-4);
    // Vertices come in bottom, top pairs from left to right. The left pair is the first piece's
    // right side, the right pair the second piece's left side, so the bridge meets both exactly.
    EXPECT_EQ(*corner.FrontMesh()->RotatedPlaneVerticies,
              (std::vector<Vec3>{
                  first.FrontMesh()->BottomRightCorner(), first.FrontMesh()->TopRightCorner(),
                  second.FrontMesh()->BottomLeftCorner(), second.FrontMesh()->TopLeftCorner()}));
    EXPECT_EQ(corner.NextTerrainOrigin(), second.FrontMesh()->TopLeftCorner());
    // Equal angles need no corner.
    EXPECT_EQ(pool[3]->TerrainAngle, 30);
    EXPECT_EQ(pool[3]->FrontMesh()->TopLeftCorner(), second.NextTerrainOrigin());

    // The edge runs through the corner's two top vertices between the pieces.
    const std::vector<Vec3>& edge = *tm.AllFrontTopVerticies;
    // The first piece fills indices 0 to 5, the corner 6 and 7, and the second piece starts at 8.
    ASSERT_GT(edge.size(), 10u);
    EXPECT_EQ(edge[5], Vec3(5, 3, 0));
    EXPECT_EQ(edge[6], Vec3(5, 3, 0));
    EXPECT_EQ(edge[7], second.FrontMesh()->TopLeftCorner());
    EXPECT_EQ(edge[8], second.FrontMesh()->TopLeftCorner());
}

TEST(TerrainManagerTest, DetailAndTopPlanesFollowTheFrontIncludingAtCorners) {
    EngineFixture fx;
    fx.loadSceneText(terrainScene(
        "\"MainPlaneHeight\": 1, \"DetailPlaneHeight\": 0.5, \"TopPlaneHeight\": 2, "
        "\"DrawDetailMeshRenderer\": true, \"DrawTopMeshRenderer\": true, \"CornerMeshWidth\": 1, "
        "\"Rules\": [" +
            ruleJson(1, 10, R"("SelectedTerrainLength": "Fixed", "RuleLength": 5)") + ", " +
            ruleJson(1, 10, R"("Angle": -20)") + "]",
        {0, 3, 0}));
    TerrainManager& tm = *displayerOf(fx).TerrainManager;
    tm.Generate(10);
    ASSERT_GE(tm.Pool.TerrainPieces.size(), 3u);
    for (const auto& piece : tm.Pool.TerrainPieces) {
        // The order is front, detail, top; the checks below index by it.
        ASSERT_EQ(piece->MeshPieces.size(), 3u);
        EXPECT_EQ(piece->MeshPieces[1]->PlaneType, Karnwell::MeshPiece::Plane::Detail);
        EXPECT_EQ(piece->MeshPieces[2]->PlaneType, Karnwell::MeshPiece::Plane::Top);
        EXPECT_EQ(piece->TerrainObject->children().size(), 3u);
    }
    // After the corner moved it, the second piece's detail plane still starts at the offset.
    const TerrainPiece& second = *tm.Pool.TerrainPieces[2];
    expectNear(second.DetailMesh()->TopLeftCorner(),
               second.FrontMesh()->TopLeftCorner() + Vec3(0, 0.1f, -0.2f), "detail start");
    expectNear(second.MeshPieces[2]->BottomLeftCorner(), second.FrontMesh()->TopLeftCorner(),
               "top plane start");
    const auto& cornerTop = *tm.Pool.TerrainPieces[1]->MeshPieces[2]->PlaneVerticies;
    // The top plane extends in depth, so its height of 2 appears as a difference in z between the
    // first bottom and top vertices.
    EXPECT_EQ(cornerTop[1].z - cornerTop[0].z, 2);
}

TEST(TerrainManagerTest, CleanupRemovesPiecesEndingLeftOfTheBoundAndAnEmptiedChainRestarts) {
    EngineFixture fx;
    fx.loadSceneText(terrainScene(std::string(kFlat) + ruleJson(1, 10) + "]", {0, 3, 0}));
    TerrainManager& tm = *displayerOf(fx).TerrainManager;
    tm.Generate(20);  // pieces end at 9, 18 and 27
    const struct {
        float beginX;
        std::size_t left;
    } cases[] = {{-100, 3}, {9, 3}, {9.01f, 2}, {18.5f, 1}};
    // The cases share one chain, so the bounds must rise. A piece ending exactly at the bound
    // stays: 9 removes nothing, 9.01 removes the first piece.
    for (const auto& c : cases) {
        // Taken before Cleanup, since the front may be a different piece afterwards. Only the last
        // two bounds remove a piece, hence the comparison with 3.
        const GameObject* firstGroup = tm.Pool.TerrainPieces.front()->TerrainObject.get();
        tm.Cleanup(c.beginX);
        EXPECT_EQ(tm.Pool.TerrainPieces.size(), c.left) << c.beginX;
        EXPECT_NE(fx.find("Karnwell/Terrain Manager"), nullptr);
        EXPECT_EQ(firstGroup->isDestroyed(), c.left < 3);
    }
    EXPECT_EQ(fx.engine->scene().findAll("TerrainPiece").size(), 1u);
    EXPECT_EQ(tm.AllFrontTopVerticies->size(), 30u) << "the edge is rebuilt only by Generate";

    tm.Cleanup(1000);
    EXPECT_TRUE(tm.Pool.TerrainPieces.empty());
    EXPECT_EQ(fx.find("Terrain Manager"), nullptr);
    tm.Generate(5);
    ASSERT_NE(fx.find("Karnwell/Terrain Manager"), nullptr);
    EXPECT_EQ(tm.Pool.TerrainPieces.front()->FrontMesh()->TopLeftCorner(), Vec3(0, 3, 0));
    // Each piece takes ten steps of 1 although it spans 9 units, so four pieces bring the walk to
    // 40. Only the placement starts over.
    EXPECT_EQ(tm.VertexGen->CurrentLocation, 40) << "the walk itself goes on";
}

}  // namespace
}  // namespace tolvaro::test

/*
 * Checks how a mesh piece turns a row of key vertices into plane vertices, for front planes, top
 * planes and corners. Create shifts the keys so that the first lands on the given origin, adds a
 * second row and interleaves the two, while CreateCorner interleaves two rows it is handed. The
 * cases compare vertex lists, corners and the number of marker objects left in the scene. Some
 * expectations compare list pointers, because sharing a list instead of copying it is part of what
 * is tested.
 */
#include <gtest/gtest.h>

#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "support/test_support.hpp"
#include "terrain/mesh_piece.hpp"
#include "terrain/vertex_generator.hpp"

namespace tolvaro::test {
namespace {

using Karnwell::MeshPiece;
using Karnwell::VertexList;
using Plane = MeshPiece::Plane;

VertexList list(std::vector<Vec3> v) {
    // Returns a shared pointer, so == between two such lists compares identity and not contents.
    return std::make_shared<std::vector<Vec3>>(std::move(v));
}

void expectNear(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    // Stops this helper before the loop could index past a shorter list; the calling test itself
    // runs on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << "vertex " << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-5) << "vertex " << i;
    }
}

class MeshPieceTest : public ::testing::Test {
  protected:
    MeshPieceTest() {
        // Pieces put their markers into a scene, so an empty one must exist before piece() hands
        // it out.
        fx.loadSceneText(R"({"objects": []})");
        settings = std::make_shared<Karnwell::Settings>();
        auto rule = std::make_shared<Karnwell::TerrainRule>();
        settings->Rules =
            std::make_shared<Karnwell::TerrainRuleList>(Karnwell::TerrainRuleList{rule});
        settings->MainPlaneHeight = 4;
        settings->DetailPlaneHeight = 1;
        settings->TopPlaneHeight = 2;
        vg = std::make_shared<Karnwell::VertexGenerator>(settings, random);
        vg->CalculatedVertexSpacing = 1;
    }
    MeshPiece piece(Plane plane) { return MeshPiece(vg, plane, settings, fx.engine->scene()); }
    std::size_t markers() { return fx.engine->scene().findAll("MeshPiece").size(); }

    EngineFixture fx;
    Random random;
    std::shared_ptr<Karnwell::Settings> settings;
    std::shared_ptr<Karnwell::VertexGenerator> vg;
};

// With a main plane height of 4, the first key (0, 2) moves to (10, 5) and its bottom vertex lies
// at (10, 1). Turning by 90 degrees about (10, 5) takes that vertex from 4 below the pivot to 4
// right of it, at (14, 5).
TEST_F(MeshPieceTest, FrontPlaneHangsBelowItsTopRowAndTurnsAboutItsFirstTopVertex) {
    const float z = 3;
    const struct {
        float angle;
        std::vector<Vec3> rotated;
    } cases[] = {
        {0, {{10, 1, z}, {10, 5, z}, {11, 2, z}, {11, 6, z}}},
        {90, {{14, 5, z}, {10, 5, z}, {13, 6, z}, {9, 6, z}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        MeshPiece front = piece(Plane::Front);
        const VertexList keys = list({{0, 2, z}, {1, 3, z}});
        front.Create({10, 5, z}, c.angle, keys);
        EXPECT_EQ(front.KeyTopVerticies, keys) << "the given key list itself is kept";
        expectNear(*front.PlaneVerticies, {{10, 1, z}, {10, 5, z}, {11, 2, z}, {11, 6, z}});
        expectNear(*front.RotatedPlaneVerticies, c.rotated);
        // Without a turn both members point to one list; with a turn the unrotated list is kept
        // beside the rotated one.
        EXPECT_EQ(front.RotatedPlaneVerticies == front.PlaneVerticies, c.angle == 0);
        EXPECT_EQ(front.StartTopMesh(), Vec3(10, 5, z));
        expectNear({front.BottomLeftCorner(), front.TopLeftCorner(), front.BottomRightCorner(),
                    front.TopRightCorner()},
                   c.rotated);
        // The bottom keys stay in the coordinates of the given keys, 4 lower, and ignore both
        // origin and angle.
        expectNear(*front.KeyBottomVerticies, {{0, -2, z}, {1, -1, z}});
    }
}

TEST_F(MeshPieceTest, TopPlaneLiesOnTheSurfaceAndReachesBack) {
    MeshPiece top = piece(Plane::Top);
    top.Create({10, 5, 1}, 0, list({{0, 2, 1}, {1, 3, 1}, {2, 2, 1}}));
    const auto& v = *top.RotatedPlaneVerticies;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], Vec3(10, 5, 1));
    // Even entries form the front row at z = 1, odd ones the back row 2 further, the top plane's
    // height.
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].z, i % 2 == 0 ? 1 : 3) << i;
    EXPECT_EQ(v[5] - v[4], Vec3(0, 0, 2));
}

TEST_F(MeshPieceTest, CornerPieceInterleavesTheGivenPairs) {
    MeshPiece corner = piece(Plane::Front);
    const Vec3 a{1, 5, 0}, b{3, 6, 0}, c{1, 1, 0}, d{3, 2, 0};
    const VertexList top = list({a, b});
    corner.CreateCorner(top, list({c, d}));
    EXPECT_EQ(corner.KeyTopVerticies, top);
    EXPECT_EQ(corner.AllTopVerticies, top);
    // Bottom comes before top in each pair, the order the corner getters below depend on.
    EXPECT_EQ(*corner.PlaneVerticies, (std::vector<Vec3>{c, a, d, b}));
    EXPECT_EQ(corner.BottomLeftCorner(), c);
    EXPECT_EQ(corner.TopLeftCorner(), a);
    EXPECT_EQ(corner.BottomRightCorner(), d);
    EXPECT_EQ(corner.TopRightCorner(), b);
    EXPECT_EQ(markers(), 1u);
}

TEST_F(MeshPieceTest, BuildingOrMovingAgainKeepsOneMarkerAndTooFewKeysMakeNone) {
    MeshPiece front = piece(Plane::Front);
    front.Create({0, 0, 0}, 0, list({{0, 0, 0}}));
    EXPECT_EQ(markers(), 0u);
    EXPECT_FALSE(front.MeshObject);

    front.Create({0, 0, 0}, 0, list({{0, 0, 0}, {1, 1, 0}}));
    // Without a key list the piece builds again from the keys it already has.
    front.Create({5, 0, 0}, 0);
    front.MoveMesh({20, 1, 0}, Plane::Front);
    EXPECT_EQ(markers(), 1u);
    EXPECT_EQ(front.TopLeftCorner(), Vec3(20, 1, 0));
    EXPECT_EQ(front.TopRightCorner(), Vec3(21, 2, 0));
    // The main plane height of 4 puts the bottom at 1 - 4 = -3.
    EXPECT_EQ(front.BottomLeftCorner(), Vec3(20, -3, 0));
}

}  // namespace
}  // namespace tolvaro::test

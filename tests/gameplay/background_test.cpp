/*
 * Builds tiny scenes from JSON text, steps them a fixed number of frames and compares the
 * background's texture offset and the camera's position with speed times elapsed time, 60 steps
 * counting as one second.
 */
#include <gtest/gtest.h>

#include "gameplay/background_layer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "state/general.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

TEST(BackgroundTest, ScrollsWhileARunGoesOnAndStandsAfterGameOver) {
    EngineFixture fx;
    fx.loadSceneText(R"({"objects": [{"name": "background_layer", "components": [
        {"type": "MeshRenderer", "wrap": true}, {"type": "background_layer"}]}]})");
    auto* layer = fx.find("background_layer")->getComponent<background_layer>();
    auto* mesh = fx.find("background_layer")->getComponent<MeshRenderer>();
    layer->speed = 500.0f / 10000.0f;  // the player at x = 500
    fx.step(60);
    EXPECT_NEAR(layer->offset, 0.05f, 1e-5f);
    EXPECT_EQ(mesh->materials[0].mainTextureOffset.x, layer->offset);
    EXPECT_EQ(mesh->materials[0].mainTextureOffset.y, -0.01f);

    // This flag is static state shared with the layer; the test clears it again below before
    // scrolling resumes.
    General::GameOver = true;
    const float stopped = layer->offset;
    fx.step(30);
    EXPECT_EQ(layer->offset, stopped);
    General::GameOver = false;
    layer->speed = -0.1f;  // behind the start, it runs backwards
    fx.step(30);
    // Thirty steps are half a second, so -0.1 moves the offset by -0.05 from where it stood.
    EXPECT_NEAR(layer->offset, stopped - 0.05f, 1e-5f);
}

TEST(BackgroundTest, ChaseCameraMovesTwentyUnitsASecond) {
    EngineFixture fx;
    fx.loadSceneText(R"({"objects": [{"name": "cam", "position": [1, 2, -10],
                         "components": [{"type": "ChaseCamera"}]}]})");
    fx.step(60);
    // x starts at 1 and gains 20 in one second.
    EXPECT_NEAR(fx.find("cam")->position().x, 21, 1e-3);
    EXPECT_EQ(fx.find("cam")->position().y, 2);
}

}  // namespace
}  // namespace tolvaro::test

/*
 * Checks how a Canvas, its ScreenAnchor children and a RowLayout place objects in reference units,
 * 480 of which span the laid-out height. The tests set screen or view sizes on the engine clock
 * before loading the scene, then step once so that the layout runs, and read local positions back.
 * Any later change, such as switching a child off, likewise needs another step before it shows.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/canvas.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// An orthographic size of 6 makes the laid-out view 12 world units high. The y values of "left"
// and "a" are not zero, so a layout that touched more than x would be noticed. The row itself sits
// at (100, -50), which must not show in its children's local positions.
constexpr const char* kInterface = R"({"objects": [
    {"name": "cam", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 6}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "left", "position": [0, 7, 0], "components": [
            {"type": "ScreenAnchor", "edge": -1, "offset": 20}]},
        {"name": "right", "components": [{"type": "ScreenAnchor", "edge": 1, "offset": -20}]},
        {"name": "between", "components": [{"type": "ScreenAnchor", "edge": 0.5}]},
        {"name": "row", "position": [100, -50, 0], "components": [
            {"type": "RowLayout", "spacing": 30}], "children": [
            {"name": "a", "position": [0, 5, 0]}, {"name": "b"}, {"name": "c"}]}]}]})";

struct ShapeCase {
    const char* what;
    int width, height;   // of the screen
    float visibleWidth;  // reference units across
};

TEST(CanvasLayoutTest, TheHeightIsKeptAndAnchorsFollowTheWidthSeen) {
    const ShapeCase cases[] = {
        {"16:9", 1280, 720, 480.0f * 16 / 9},
        {"4:3", 960, 720, 640},
        {"taller than 4:3: the picture stays 4:3", 720, 1280, 640},
        {"wider than 16:9: the picture stays 16:9", 3440, 1440, 480.0f * 16 / 9},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture fx;
        fx.engine->clock().screenWidth = c.width;
        fx.engine->clock().screenHeight = c.height;
        fx.loadSceneText(kInterface);
        fx.step();
        auto* canvas = fx.find("Canvas")->getComponent<Canvas>();
        EXPECT_NEAR(canvas->unitsPerReference(), 12.0f / 480, 1e-6f) << "480 units high";
        EXPECT_NEAR(canvas->visibleHalfSize().x * 2, c.visibleWidth, 0.01f);
        // An anchor's x is its edge times half the visible width, plus its offset. At 4:3 the half
        // width is 320, giving -300 for "left", 300 for "right" and 160 for "between".
        EXPECT_NEAR(fx.find("left")->localPosition().x, -c.visibleWidth / 2 + 20, 0.01f);
        EXPECT_EQ(fx.find("left")->localPosition().y, 7) << "only x is anchored";
        EXPECT_NEAR(fx.find("right")->localPosition().x, c.visibleWidth / 2 - 20, 0.01f);
        EXPECT_NEAR(fx.find("between")->localPosition().x, c.visibleWidth / 4, 0.01f);
    }
}

TEST(CanvasLayoutTest, ATallerPictureShowsMoreAtTheSameSize) {
    EngineFixture fx;
    fx.engine->clock().viewWidth = 597;
    fx.engine->clock().viewHeight = 336;
    fx.loadSceneText(kInterface);
    fx.step();
    const auto* canvas = fx.find("Canvas")->getComponent<Canvas>();
    const auto* camera = fx.find("cam")->getComponent<Camera>();
    // The same units a reference unit and pixels a world unit; more of both seen.
    EXPECT_NEAR(canvas->unitsPerReference(), 12.0f / 480, 1e-6f);
    // The laid-out picture is 288 pixels high, so 336 rows show 336 / 288 of it: a half height of
    // 280 reference units instead of 240, and 7 world units instead of 6.
    EXPECT_NEAR(canvas->visibleHalfSize().y, 240.0f * 336 / 288, 0.01f);
    EXPECT_NEAR(canvas->visibleHalfSize().x, 240.0f * 597 / 288, 0.01f);
    EXPECT_NEAR(camera->viewHalfHeight(), 6.0f * 336 / 288, 1e-5f);
    EXPECT_NEAR(fx.find("right")->localPosition().x, 240.0f * 597 / 288 - 20, 0.01f);
    // A point at the laid-out picture's top edge lies inside the taller one.
    EXPECT_NEAR(camera->worldToViewportPoint({0, 6, 0}).y, 0.5f + 0.5f * 288 / 336, 1e-5f);
    // What is laid out against the laid-out view (the level) does not change with it.
    EXPECT_NEAR(camera->viewportToWorldPoint({1, 1, 10}, 16.0f / 9).y, 6, 1e-5f);
}

TEST(CanvasLayoutTest, ARowClosesUpOverAChildThatIsSwitchedOff) {
    EngineFixture fx;
    fx.loadSceneText(kInterface);
    fx.step();
    auto x = [&](const char* name) {
        return fx.engine->scene().findIncludingInactive(name)->localPosition().x;
    };
    // Children sit 30 apart and centred on the row: three give -30, 0 and 30. With two left, the
    // same spacing puts them at -15 and 15.
    EXPECT_EQ(x("a"), -30);
    EXPECT_EQ(x("b"), 0);
    EXPECT_EQ(x("c"), 30);
    EXPECT_EQ(fx.find("a")->localPosition().y, 5) << "only x is laid out";
    fx.find("b")->setActive(false);
    fx.step();
    EXPECT_EQ(x("a"), -15);
    EXPECT_EQ(x("c"), 15);
    fx.find("a")->setActive(false);
    fx.step();
    EXPECT_EQ(x("c"), 0) << "one left: in the middle";
}

}  // namespace
}  // namespace tolvaro::test

/*
 * Draws small scenes headless and reads the pixels back to check what the renderer puts on the
 * target. The drawing tests share one path: make a headless renderer, hand it to a fresh engine,
 * load a scene, step it, then capture. The capture has to follow the step, because the pixels come
 * from the frames drawn in it. Sizes and colours are measured with a bounding-box helper whose
 * matcher can also collect the colours it sees. The draw-list test compares object names instead
 * of pixels, and the font test asks the font for its dots directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/render/draw_list.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "render_test_support.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// A file that can't be opened gives an empty string rather than an error, so the caller has to
// check for that. Binary mode keeps the bytes as they are on disk.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The bounding box of the pixels of one colour.
struct Box {
    // The edges start inside out, so the first matching pixel sets all four. With no match, count
    // stays 0 and width() is -1 - 2^30 + 1, a negative number that no expected size equals.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    // Both ends are inclusive, hence the + 1: columns 3 to 7 are 5 pixels wide.
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// Calls match once for each pixel, row by row from the top. Some callers depend on that and use a
// matcher with a side effect to gather the colours of the whole image.
Box boxOf(const Image& image, const std::function<bool(Rgba)>& match) {
    Box b;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (match(pixelAt(image, x, y))) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

// The sorting order outranks distance: "front" is the farthest object at z 10, yet its order 1
// puts it after everything at order 0. Among those, z 5, 1 and 0 come farther first, and the two
// at z 0 keep scene order. Canvas children follow the whole world even at -60 and -50, and are
// sorted among themselves. Overlays come last with the lower z first, so 1 precedes 2.
TEST(DrawListTest, WorldByOrderThenFartherFirstThenSceneOrderThenInterfaceThenOverlays) {
    EngineFixture fx;
    fx.loadSceneText(R"({"objects": [
        {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "front", "position": [0, 0, 10],
         "components": [{"type": "SpriteRenderer", "sortingOrder": 1}]},
        {"name": "near", "components": [{"type": "SpriteRenderer"}]},
        {"name": "far", "position": [0, 0, 5], "components": [{"type": "MeshRenderer"}]},
        {"name": "near_later", "components": [{"type": "LineRenderer"}]},
        {"name": "hidden", "active": false, "components": [{"type": "SpriteRenderer"}]},
        {"name": "switched_off", "components": [{"type": "SpriteRenderer"}]},
        {"name": "behind_all", "components": [{"type": "TextLabel", "text": "a", "sortingOrder": -5}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "hud", "components": [{"type": "TextLabel", "text": "b", "sortingOrder": -50}]},
            {"name": "hud_sprite", "components": [{"type": "SpriteRenderer", "sortingOrder": -60}]}]},
        {"name": "overlay_top", "position": [0.5, 0.5, 2], "components": [{"type": "ScreenOverlay"}]},
        {"name": "overlay_low", "position": [0.5, 0.5, 1], "components": [{"type": "ScreenOverlay"}]},
        {"name": "overlay_hidden", "components": [{"type": "ScreenOverlay", "visible": false}]},
        {"name": "sparks", "position": [0, 0, 1], "components": [
            {"type": "ParticleSystem", "playOnAwake": false}]}]})");
    // Switches off the component while its object stays active, a different reason to be left out
    // than the inactive object "hidden" or the overlay with visible set to false.
    fx.find("switched_off")->getComponent<SpriteRenderer>()->setEnabled(false);
    DrawList list;
    list.collect(fx.engine->scene());
    std::vector<std::string> names;
    for (const auto& item : list.items()) names.push_back(item.component->gameObject().name());
    // "sparks" is listed although its particle system doesn't play on awake, so a system at rest
    // still takes its place in the order.
    const std::vector<std::string> expected = {"behind_all",  "far",        "sparks",     "near",
                                               "near_later",  "front",      "hud_sprite", "hud",
                                               "overlay_low", "overlay_top"};
    EXPECT_EQ(names, expected);
}

struct SpriteCase {
    float pixelsPerUnit;
    float scale;
    bool flip;
    int width, height;  // expected drawn size in target pixels
};

// A texel's size on the target is rounded to whole pixels. At about 23.6 pixels a unit, 24-pixel
// art comes to 0.98 and draws as 1, scale 2 comes to 1.97 and draws as 2, and 4.8-pixel art comes
// to 4.92 and draws as 5, so 5 x 3 texels become 25 x 15. The sprite's odd position, 0.31 by 0.17,
// keeps it off the pixel grid, so the sizes must hold there too.
TEST(SpriteRendererTest, PixelArtLandsOnWholePixelsPerTexel) {
    // The game camera (about 23.6 pixels a unit): 24-pixel-a-unit art still gets one pixel a
    // texel; a banner at 100 pixels a unit is simply shrunk.
    const SpriteCase cases[] = {
        {24, 1, false, 5, 3},
        {24, 1, true, 5, 3},
        {24, 2, false, 10, 6},
        {4.8f, 1, false, 25, 15},
    };
    // Two red columns and three blue ones make the art lopsided, so a flip shows and the share of
    // red can be measured.
    const TextureRef art = makeTexture(5, 3, [](int x, int) -> Rgba {
        return x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE("ppu " + std::to_string(c.pixelsPerUnit) + " scale " +
                     std::to_string(c.scale) + (c.flip ? " flipped" : ""));
        EngineFixture fx;
        auto r = Renderer::createHeadless(fx.log);
        fx.engine->setRenderer(r.get());
        fx.loadSceneText(R"({"objects": [
            {"name": "cam", "position": [0, 0, -10],
             "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
            {"name": "s", "position": [0.31, 0.17, 0], "components": [{"type": "SpriteRenderer"}]}]})");
        GameObject* o = fx.find("s");
        o->setLocalScale({c.scale, c.scale, 1});
        auto* sprite = o->getComponent<SpriteRenderer>();
        sprite->setSprite(art, {}, {0.5f, 0.5f}, c.pixelsPerUnit);
        sprite->flipX = c.flip;
        fx.step();
        const Image image = r->captureTarget();
        const Box all = boxOf(image, [](Rgba p) { return p != Rgba{0, 0, 0, 255}; });
        EXPECT_EQ(all.width(), c.width);
        EXPECT_EQ(all.height(), c.height);
        // A count equal to the box's area means there are no gaps inside the sprite.
        EXPECT_EQ(all.count, c.width * c.height);
        const Box red = boxOf(image, [](Rgba p) { return p == Rgba{255, 0, 0, 255}; });
        // Red covers 2 of the 5 columns: 2 of 5, 4 of 10 or 10 of 25 pixels. Uneven texel widths
        // would break this even if the total width were right.
        EXPECT_EQ(red.width(), c.width * 2 / 5);
        EXPECT_EQ(red.x0 == all.x0, !c.flip) << "red sits on the " << (c.flip ? "right" : "left");
    }
}

struct TextCase {
    const char* text;
    float size;
    bool outline;
    int width, height;  // of the glyph pixels (with the outline when drawn)
};

// The expected sizes are whole multiples of the 3 x 7 glyph. Size 0.5833 is 14 target pixels,
// twice the 7 rows, and 0.9 is 21.6, drawn as three times. Size 0.2 is 4.8 pixels, less than one
// glyph, and still draws at 1. The outline adds one pixel on each side, so 6 x 14 becomes 8 x 16.
// Two lines take 11 + 7 = 18 rows, and "11" takes 3 + 1 + 3 = 7 columns.
TEST(TextLabelTest, GlyphsScaleByWholePixelsWithAOnePixelOutline) {
    // Built-in "1" is 3 x 7 glyph pixels; lines are 11 apart. 24 target pixels a unit.
    const TextCase cases[] = {
        {"1", 0.2f, false, 3, 7},    {"1", 0.5833f, false, 6, 14}, {"1", 0.9f, false, 9, 21},
        {"1", 0.5833f, true, 8, 16}, {"1\n1", 0.2f, false, 3, 18}, {"11", 0.2f, false, 7, 7},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " size " + std::to_string(c.size));
        EngineFixture fx;
        auto r = Renderer::createHeadless(fx.log);
        r->setFont(PixelFont::builtIn());
        fx.engine->setRenderer(r.get());
        fx.loadSceneText(std::string(R"({"objects": [)") + kExactCameraScene + R"(,
            {"name": "t", "position": [0.3, -0.2, 0], "components": [{"type": "TextLabel",
             "text": "", "color": "#ffffff", "outline": "#ff0044"}]}]})");
        auto* label = fx.find("t")->getComponent<TextLabel>();
        label->text = c.text;
        label->size = c.size;
        label->drawOutline = c.outline;
        fx.step();
        const Image image = r->captureTarget();
        std::set<Rgba> colours;
        // The matcher does two jobs: it boxes whatever isn't background and records the colours
        // found there for the crispness check below.
        const Box ink = boxOf(image, [&](Rgba p) {
            if (p == Rgba{0, 0, 0, 255}) return false;
            colours.insert(p);
            return true;
        });
        EXPECT_EQ(ink.width(), c.width);
        EXPECT_EQ(ink.height(), c.height);
        // Crisp: glyph and outline colours only, nothing blended between them.
        std::set<Rgba> allowed = {{255, 255, 255, 255}};
        if (c.outline) allowed.insert({255, 0, 68, 255});
        EXPECT_EQ(colours, allowed);
    }
}

// An empty folder holds no font, so loading from it must give the built-in one.
TEST(PixelFontTest, FallsBackToTheBuiltInFontWithDigitsThatDiffer) {
    Log log;
    log.setEchoToStderr(false);
    ResourceStore empty({makeTempDir()}, log);
    const PixelFont fallback = PixelFont::load(empty, log);
    EXPECT_TRUE(fallback.isBuiltIn());

    // Spells a glyph as a string of dots, 8 columns for each cell row. The fixed row length makes
    // two strings equal exactly when the same dots are lit.
    auto glyph = [&](char c) {
        std::string bits;
        for (int y = 0; y < fallback.cellHeight(); ++y)
            for (int x = 0; x < 8; ++x) bits += fallback.lit(c, x, y) ? '#' : '.';
        return bits;
    };
    // Ten digits and six letters make 16 characters, so 16 distinct shapes means that no two of
    // them look alike. 'L' isn't among them, which is why the shape shared with 'l' doesn't lower
    // the count.
    std::set<std::string> shapes;
    for (char c : std::string("0123456789OIlSZB")) shapes.insert(glyph(c));
    // 'l' shares the capital's shape in the fallback; everything else differs.
    EXPECT_EQ(shapes.size(), 16u);
    EXPECT_NE(glyph('0'), glyph('O'));
    EXPECT_NE(glyph('1'), glyph('I'));

    // This half needs the font made by the asset tools. Without it the test ends as skipped, after
    // the fallback checks above have already run.
    ResourceStore generated({binaryPath("assets")}, log);
    if (generated.locate("fonts/pixel.json").empty())
        GTEST_SKIP() << "the asset tools made no font";
    const PixelFont font = PixelFont::load(generated, log);
    EXPECT_FALSE(font.isBuiltIn());
    EXPECT_EQ(font.lineHeight(), 11);
}

// At 24 pixels a unit, the flat line's 4 units are 96 pixels and its 0.25 width is 6. Each square
// end adds 3, which gives 102. The slanted line is there for its colour alone: its edges would be
// the first place for blended pixels to appear.
TEST(LineRendererTest, ThickLinesAreFlatBandsOfWholePixels) {
    EngineFixture fx;
    auto r = Renderer::createHeadless(fx.log);
    fx.engine->setRenderer(r.get());
    fx.loadSceneText(std::string(R"({"objects": [)") + kExactCameraScene + R"(,
        {"name": "flat", "components": [{"type": "LineRenderer",
         "points": [[-2, 1, 0], [2, 1, 0]], "startWidth": 0.25, "endWidth": 0.25,
         "startColor": "#fee761", "endColor": "#fee761"}]},
        {"name": "slanted", "components": [{"type": "LineRenderer",
         "points": [[-3, -4, 0], [3, -1, 0]], "startWidth": 0.2, "endWidth": 0.2,
         "startColor": "#2ce8f5", "endColor": "#2ce8f5"}]}]})");
    fx.step();
    const Image image = r->captureTarget();
    const Box flat = boxOf(image, [](Rgba p) { return p == Rgba{0xfe, 0xe7, 0x61, 255}; });
    // 96 pixels long plus square ends of half the width; 6 pixels thick; completely filled.
    EXPECT_EQ(flat.width(), 102);
    EXPECT_EQ(flat.height(), 6);
    EXPECT_EQ(flat.count, 102 * 6);
    std::set<Rgba> colours;
    // The matcher returns false throughout, so the box stays empty and is dropped. The call is
    // made just to visit each pixel.
    boxOf(image, [&](Rgba p) {
        colours.insert(p);
        return false;
    });
    EXPECT_EQ(colours.size(), 3u) << "background and two line colours, nothing blended";
}

// The rope: a one-pixel white line with a dark pixel on each side, slanted or straight.
TEST(LineRendererTest, AnOutlinedThinLineHasADarkEdgeOnEachSide) {
    EngineFixture fx;
    auto r = Renderer::createHeadless(fx.log);
    fx.engine->setRenderer(r.get());
    fx.loadSceneText(std::string(R"({"objects": [)") + kExactCameraScene + R"(,
        {"name": "upright", "components": [{"type": "LineRenderer",
         "points": [[-4, 3, 0], [-4, -3, 0]], "startWidth": 0.05, "endWidth": 0.05,
         "outlineColor": "#181425"}]},
        {"name": "slanted", "components": [{"type": "LineRenderer",
         "points": [[1, 3, 0], [4, -3, 0]], "startWidth": 0.05, "endWidth": 0.05,
         "outlineColor": "#181425"}]},
        {"name": "bare", "components": [{"type": "LineRenderer",
         "points": [[-1, 3, 0], [-1, -3, 0]], "startWidth": 0.05, "endWidth": 0.05}]}]})");
    fx.step();
    const Image image = r->captureTarget();
    const Rgba white{255, 255, 255, 255}, ink{0x18, 0x14, 0x25, 255}, black{0, 0, 0, 255};
    const int row = 144;  // the middle of the view
    // Finds the leftmost white pixel of the row in the half-open range [from, to), or -1 when
    // there is none. Separate ranges keep the three lines from being mistaken for one another.
    auto whiteIn = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            if (pixelAt(image, x, row) == white) return x;
        return -1;
    };
    // Upright at x = -4 (pixel 160), bare at x = -1 (pixel 232), slanted through x = 2.5 (316).
    for (const auto& [what, from, to, outlined] :
         {std::tuple{"upright", 150, 170, true}, std::tuple{"bare", 222, 242, false},
          std::tuple{"slanted", 300, 330, true}}) {
        SCOPED_TRACE(what);
        const int x = whiteIn(from, to);
        // Has to stop the test here: with x at -1 the reads below would index outside the image.
        ASSERT_GE(x, 0) << "the white line crosses the middle row";
        // The line is 0.05 x 24 = 1.2 pixels wide, and a slanted one may cover two white pixels in
        // a row. In that case the right-hand edge is looked for one pixel further on.
        EXPECT_EQ(pixelAt(image, x + 1, row) == white ? pixelAt(image, x + 2, row)
                                                      : pixelAt(image, x + 1, row),
                  outlined ? ink : black);
        EXPECT_EQ(pixelAt(image, x - 1, row), outlined ? ink : black);
    }
}

// One way of covering the scene and what should still be visible. The first case hides everything,
// and each of the others changes one thing: the hole, the tint or the position.
struct CoverCase {
    const char* what;
    Rgba hole;        // texel (2, 2) of the cover; the rest is green
    float alpha;      // of the cover's tint
    float shift;      // of the cover to the right, in units
    bool redShows;    // the red square behind the cover, at target pixel (304, 192)
    bool clearShows;  // the blue background, at the left edge
};

TEST(RendererTest, APictureOverTheWholeTargetHidesOnlyWhereItIsOpaque) {
    const CoverCase cases[] = {
        {"opaque over everything", {0, 255, 0, 255}, 1, 0, false, false},
        {"a clear texel", {0, 0, 0, 0}, 1, 0, true, false},
        {"a tint that lets through", {0, 255, 0, 255}, 0.5f, 0, true, false},
        {"short of the left edge", {0, 255, 0, 255}, 1, 3, false, true},
    };
    const TextureRef red = makeTexture(2, 2, [](int, int) -> Rgba { return {255, 0, 0, 255}; });
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture fx;
        auto r = Renderer::createHeadless(fx.log);
        fx.engine->setRenderer(r.get());
        // The exact camera, clearing to blue.
        fx.loadSceneText(R"({"objects": [
            {"name": "cam", "position": [0, 0, -10], "components": [
              {"type": "Camera", "orthographicSize": 6, "backgroundColor": "#0000ff"}]},
            {"name": "behind", "position": [2, -2, 1], "components": [{"type": "SpriteRenderer"}]},
            {"name": "cover", "components": [{"type": "SpriteRenderer"}]}]})");
        // Two texels at 2 pixels a unit make a square one unit wide, 24 target pixels, centred on
        // (304, 192). Its z of 1 is farther from the camera than the cover's 0, so it is drawn
        // first.
        fx.find("behind")->getComponent<SpriteRenderer>()->setSprite(red, {}, {0.5f, 0.5f}, 2);
        // 4 texels of 160 pixels: from 64 pixels left of the target to 64 right of it.
        const TextureRef cover = makeTexture(4, 4, [&](int x, int y) -> Rgba {
            return x == 2 && y == 2 ? c.hole : Rgba{0, 255, 0, 255};
        });
        // A shift of 3 units is 72 pixels, which moves the cover's left edge from -64 to 8 and
        // leaves the first 8 columns to the background.
        fx.find("cover")->setPosition({c.shift, 0, 0});
        auto* sprite = fx.find("cover")->getComponent<SpriteRenderer>();
        sprite->setSprite(cover, {}, {0.5f, 0.5f}, 0.15f);
        sprite->color = Color(1, 1, 1, c.alpha);
        fx.step(2);
        const Image image = r->captureTarget();
        const Rgba behind = pixelAt(image, 304, 192);
        // Neither the green cover nor the blue background has any red, so a red value above 0 must
        // come from the square. The half-transparent tint gives a blend, which is why the full 255
        // isn't asked for.
        EXPECT_EQ(behind[0] > 0, c.redShows) << describe(behind);
        // Compares with exact blue, so the blend at this pixel in the tinted case rightly counts
        // as covered.
        EXPECT_EQ(pixelAt(image, 1, 144) == (Rgba{0, 0, 255, 255}), c.clearShows)
            << describe(pixelAt(image, 1, 144));
        EXPECT_EQ(pixelAt(image, 500, 20)[1] > 0, true) << "the cover shows";
    }
}

TEST(RendererTest, HeadlessFramesArePixelIdenticalAcrossRunsAndScaledByWholeNumbers) {
    const std::string scene =
        readFile(sourcePath("tests/platform/render/fixtures/render_showcase.json"));
    // Catches a fixture that is missing or can't be read, which readFile reports as an empty
    // string.
    ASSERT_FALSE(scene.empty());
    // Draws the scene from scratch with its own engine and renderer, so nothing carries over
    // between runs. The small target goes out through the parameter and the enlarged output is
    // returned.
    auto run = [&](Image& target) {
        EngineFixture fx;
        auto r = Renderer::createHeadless(fx.log);
        fx.engine->setRenderer(r.get());
        fx.loadSceneText(scene, "render_showcase");
        fx.step(20);
        target = r->captureTarget();
        return r->captureOutput();
    };
    Image targetA, targetB;
    const Image a = run(targetA);
    const Image b = run(targetB);
    // The sizes are settled first because the loop below divides by 3 to find the target pixel:
    // output (1535, 863) maps to (511, 287), the last one there is.
    ASSERT_EQ(a.width, 512 * 3);
    ASSERT_EQ(a.height, 288 * 3);
    EXPECT_TRUE(a.rgba == b.rgba) << "two headless runs drew different pixels";
    EXPECT_TRUE(targetA.rgba == targetB.rgba);

    // Every output pixel is the target pixel it covers: no filtering, whole-number scale.
    int mismatches = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (pixelAt(a, x, y) != pixelAt(targetA, x / 3, y / 3)) ++mismatches;
    EXPECT_EQ(mismatches, 0);
    // Two blank frames would also be identical. Counting colours on every second row and column
    // shows that the scene was really drawn.
    std::set<Rgba> colours;
    for (int y = 0; y < targetA.height; y += 2)
        for (int x = 0; x < targetA.width; x += 2) colours.insert(pixelAt(targetA, x, y));
    EXPECT_GT(colours.size(), 30u) << "the showcase should draw a lot";
}

}  // namespace
}  // namespace tolvaro::test

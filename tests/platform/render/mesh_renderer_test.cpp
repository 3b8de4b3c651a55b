/*
 * Draws MeshRenderer slots with a headless renderer and compares the captured pixels with exact
 * colours. The tests load a scene, give its materials small generated textures, step the engine
 * and read the target back. With the camera used here one world unit covers 24 pixels of the 512 x
 * 288 target and the origin lies at pixel (256, 144), which is where the pixel ranges below come
 * from. Most checks go through the shared fixture; the shader cases build a fresh engine and
 * renderer each.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "render_test_support.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// Every texel of this 4 x 4 texture has its own colour: red from the column, green from the
// row (counted from the top).
Rgba texel(int x, int yFromTop) {
    // The largest value is 10 + 60 * 3 = 190, so nothing overflows a byte. For example, texel(2,
    // 0) is (130, 10, 77). No channel is ever 0, so a texel cannot be mistaken for the black
    // background.
    return {static_cast<std::uint8_t>(10 + 60 * x), static_cast<std::uint8_t>(10 + 60 * yFromTop),
            77, 255};
}

// Owns an engine and a headless renderer for each test. The engine gets only a bare pointer, so
// the renderer has to stay alive for as long as the engine draws.
class MeshDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = Renderer::createHeadless(fx.log);
        // A fatal failure here keeps the test body from running, so the tests can use the renderer
        // without checking it again.
        ASSERT_NE(renderer, nullptr);
        fx.engine->setRenderer(renderer.get());
    }
    // Steps first, because the capture reads what the last step drew; changes made to materials
    // after the call need another frame.
    Image frame() {
        fx.step();
        return renderer->captureTarget();
    }
    // Checks a block of target pixels against one colour.
    void expectBlock(const Image& image, int x0, int y0, int w, int h, Rgba want,
                     const std::string& what) {
        // Counts every mismatch but describes only the first, since wrong++ == 0 holds just once;
        // a block that is wrong throughout then gives one pixel report and one total.
        int wrong = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (pixelAt(image, x, y) != want && wrong++ == 0)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is "
                                  << describe(pixelAt(image, x, y)) << ", expected "
                                  << describe(want);
        EXPECT_EQ(wrong, 0) << what;
    }

    EngineFixture fx;
    // Declared after fx and so destroyed before it, while the log it was created with still
    // exists.
    std::unique_ptr<Renderer> renderer;
};

TEST_F(MeshDrawing, SlotsSampleExactlyTheirTextureRectangles) {
    // Texture v runs upwards while texel() counts rows from the top. Offset (0.25, 0.5) with scale
    // (0.5, 0.5) takes columns 1 and 2 of the upper two rows, each texel 12 pixels wide; offset 0
    // with scale 0.25 takes column 0 of the bottom row, texel(0, 3), across all 24 pixels.
    fx.loadSceneText(std::string(R"({"objects": [)") + kExactCameraScene + R"(,
        {"name": "mesh", "components": [{"type": "MeshRenderer",
            "slots": [{"center": [-1, 0], "size": [1, 1]}, {"center": [1, 0], "size": [1, 1]}],
            "materials": [{"mainTextureOffset": [0.25, 0.5], "mainTextureScale": [0.5, 0.5]},
                          {"mainTextureOffset": [0, 0], "mainTextureScale": [0.25, 0.25]}]}]}]})");
    auto* mesh = fx.find("mesh")->getComponent<MeshRenderer>();
    const TextureRef checker = makeTexture(4, 4, texel);
    for (Material& m : mesh->materials) m.mainTexture = checker;
    const Image image = frame();
    ASSERT_EQ(image.width, 512);
    ASSERT_EQ(image.height, 288);

    // Slot 0 covers x 220..243, y 132..155 and shows texels 1..2 of the two top rows.
    expectBlock(image, 220, 132, 12, 12, texel(1, 0), "slot 0, upper left");
    expectBlock(image, 232, 132, 12, 12, texel(2, 0), "slot 0, upper right");
    expectBlock(image, 220, 144, 12, 12, texel(1, 1), "slot 0, lower left");
    expectBlock(image, 232, 144, 12, 12, texel(2, 1), "slot 0, lower right");
    // Slot 1 covers x 268..291 and shows the lower left texel only.
    expectBlock(image, 268, 132, 24, 24, texel(0, 3), "slot 1");
    // Nothing bleeds past the slots' edges.
    const Rgba black{0, 0, 0, 255};
    // The strips above and below are 26 pixels wide, from 219 to 244, so they also cover the
    // corners just outside the slot.
    expectBlock(image, 219, 131, 26, 1, black, "above slot 0");
    expectBlock(image, 219, 156, 26, 1, black, "below slot 0");
    expectBlock(image, 219, 132, 1, 24, black, "left of slot 0");
    expectBlock(image, 244, 132, 24, 24, black, "between the slots");
    expectBlock(image, 292, 132, 1, 24, black, "right of slot 1");
}

TEST_F(MeshDrawing, WrappedTextureCoordinatesRepeatAndEmptySlotsDrawNothing) {
    // The band runs over u from 0.5 to 2.5, two whole textures or eight texels of 6 pixels each.
    // The second slot has no width but a white material, so anything drawn for it would stand out
    // against black.
    fx.loadSceneText(std::string(R"({"objects": [)") + kExactCameraScene + R"(,
        {"name": "band", "position": [0, -3, 0], "components": [{"type": "MeshRenderer",
            "wrap": true, "slots": [{"center": [0, 0], "size": [2, 0.5]},
                                    {"center": [0, 2], "size": [0, 1]}],
            "materials": [{"mainTextureOffset": [0.5, 0], "mainTextureScale": [2, 0.25]},
                          {"color": "#ffffff"}]}]}]})");
    fx.find("band")->getComponent<MeshRenderer>()->materials[0].mainTexture =
        makeTexture(4, 4, texel);
    const Image image = frame();
    // 48 pixels across show the texture twice, starting half way: columns 2, 3, 0, 1, ...
    const int columns[] = {2, 3, 0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 8; ++i)
        expectBlock(image, 232 + 6 * i, 210, 6, 12, texel(columns[i], 3),
                    "repeat block " + std::to_string(i));
    // The slot without width leaves its place (x 256, y 174..185) to the background.
    expectBlock(image, 250, 168, 12, 30, {0, 0, 0, 255}, "empty slot");
}

struct ShaderCase {
    const char* shader;
    bool textured;
    Rgba left;  // over the texel of alpha 0.3 (or the plain colour)
    bool warns;
};

TEST_F(MeshDrawing, ShadersDecideHowTexelsAndColoursLand) {
    // The left texel is red with alpha 77, so blending it over black leaves 255 * 77 / 255 = 77.
    // The cutout shader drops it instead, leaving the background. An unknown name must look like
    // the blended cases and add a warning.
    const ShaderCase cases[] = {
        {"Unlit/Texture", true, {77, 0, 0, 255}, false},
        {"Unlit/Transparent Cutout", true, {0, 0, 0, 255}, false},
        {"Diffuse", true, {77, 0, 0, 255}, false},
        {"Custom/Glow", true, {77, 0, 0, 255}, true},
        {"Unlit/Texture", false, {0, 255, 0, 255}, false},
    };
    for (const ShaderCase& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + (c.textured ? " textured" : " plain"));
        // A fresh engine and log for each case, so warnings from one case do not count in the
        // next.
        EngineFixture local;
        auto r = Renderer::createHeadless(local.log);
        local.engine->setRenderer(r.get());
        // Two meshes share the shader: an unknown name still warns only once.
        local.loadSceneText(std::string(R"({"objects": [)") + kExactCameraScene + R"(,
            {"name": "a", "components": [{"type": "MeshRenderer",
                "slots": [{"center": [0, 0], "size": [2, 1]}],
                "materials": [{"shader": ")" +
                            c.shader + R"(", "color": "#ffffff"}]}]},
            {"name": "b", "position": [0, 3, 0], "components": [{"type": "MeshRenderer",
                "materials": [{"shader": ")" +
                            c.shader + R"("}]}]}]})");
        auto* mesh = local.find("a")->getComponent<MeshRenderer>();
        if (c.textured) {
            const TextureRef t = makeTexture(2, 1, [](int x, int) -> Rgba {
                return x == 0 ? Rgba{255, 0, 0, 77} : Rgba{0, 0, 255, 255};
            });
            mesh->materials[0].mainTexture = t;
            local.find("b")->getComponent<MeshRenderer>()->materials[0].mainTexture = t;
        } else {
            mesh->materials[0].color = Color(0, 1, 0, 1);
        }
        // Three frames with two meshes would give six warnings if the renderer warned at every
        // draw.
        local.step(3);
        const Image image = r->captureTarget();
        // Mesh "a" covers x 232 to 279, so 240 falls on the left texel and 270 on the opaque right
        // one.
        EXPECT_EQ(pixelAt(image, 240, 144), c.left) << describe(pixelAt(image, 240, 144));
        EXPECT_EQ(pixelAt(image, 270, 144), (c.textured ? Rgba{0, 0, 255, 255} : c.left));
        EXPECT_EQ(local.captured.count("unknown shader 'Custom/Glow'"), c.warns ? 1 : 0);
    }
}

}  // namespace
}  // namespace tolvaro::test

/*
 * Renders the service screens with a headless renderer and compares single pixels with the colours
 * the art should have there. The fixture attaches the renderer to the scene's engine, so each step
 * draws a frame, and a pixel read afterwards comes from that frame. Positions are worked out from
 * the middle of the view, so they depend on its size and on the panels' layout. A separate test
 * writes whole screens as pictures when an environment variable asks for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/render/render_test_support.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/service_screens.hpp"
#include "platform/services/services.hpp"
#include "service_screen_scene.hpp"

namespace tolvaro::test {
namespace {

// Target pixels of the 512 x 288 view: the canvas origin is at (256, 144), y runs down.
constexpr int kMidX = 256;
constexpr int kMidY = 144;

// Takes red from the top byte, then green and blue, and sets full opacity: 0xfee761 becomes 254,
// 231, 97, 255.
Rgba hex(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}

class RenderScreenTest : public ::testing::Test {
  protected:
    RenderScreenTest() {
        renderer = Renderer::createHeadless(scene.fx.log);
        scene.fx.engine->setRenderer(renderer.get());
    }
    // The renderer is declared after the scene and so is destroyed before it; detaching it here
    // keeps the engine from holding a dead pointer.
    ~RenderScreenTest() override { scene.fx.engine->setRenderer(nullptr); }

    Rgba at(int x, int y) { return pixelAt(renderer->captureTarget(), x, y); }

    ServiceScreenScene scene{R"({"ads": {"readyAfterSeconds": 0, "videoSeconds": 2}})"};
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderScreenTest, TheVideoCardIsThePictureAtThreeTimesWithALiveBar) {
    scene.step();
    // Sampled before the card opens, at a pixel beside its later place, to compare with the dimmed
    // one.
    const Rgba background = at(4, kMidY);
    scene.services->ads().initialize("test");
    scene.step();
    scene.services->ads().show(AdService::kRewardedVideo, nullptr);
    scene.step();
    // The sun's core, art pixel (122, 30) of the 160 x 90 picture centred on the view.
    const int left = kMidX - 240, top = kMidY - 135;
    EXPECT_EQ(describe(at(left + 3 * 122 + 1, top + 3 * 30 + 1)), describe(hex(0xfee761)));
    // The dimmer darkens what is beside the card.
    const Rgba dimmed = at(4, kMidY);
    // Adding 0 turns the bytes into ints, so that a failure prints numbers and not characters.
    // Alpha is left out.
    for (int c = 0; c < 3; ++c) EXPECT_LT(dimmed[c] + 0, background[c] + 0) << c;
    // The bar's first pixels are track before they are progress.
    const int barY = kMidY + 108, barX = kMidX - 216 + 8;  // clear of the knob
    EXPECT_EQ(describe(at(barX, barY)), describe(hex(0x3a4466)));
    // Half of the 2 seconds has passed, so the fill is well beyond this point 8 pixels from the
    // bar's left end.
    scene.stepSeconds(1);
    EXPECT_EQ(describe(at(barX, barY)), describe(hex(0xff0044)));
}

TEST_F(RenderScreenTest, PanelsAreNineSlicedOnWholePixels) {
    RatePrompt prompt;
    prompt.title = "Rate";
    prompt.message = "Please.";
    prompt.rateLabel = "Yes";
    scene.services->rateDialog().show(prompt, nullptr);
    scene.step();
    // The panel is 312 x 196 pixels, centred 6 pixels below the middle.
    const int left = kMidX - 156, right = kMidX + 155, y = kMidY + 6;
    EXPECT_EQ(describe(at(left, y)), describe(hex(0x181425))) << "ink edge";
    EXPECT_EQ(describe(at(left + 1, y)), describe(hex(0x5a6988))) << "lit side";
    EXPECT_EQ(describe(at(left + 4, y)), describe(hex(0x262b44))) << "groove";
    EXPECT_EQ(describe(at(right, y)), describe(hex(0x181425)));
    EXPECT_EQ(describe(at(right - 1, y)), describe(hex(0x262b44))) << "shaded side";
    EXPECT_EQ(describe(at(left + 40, y)), describe(hex(0x3a4466))) << "the face";
}

// With TOLVARO_SCREENSHOT_DIR set, writes the screens over the real play scene as PNGs
// (video_card.png, video_card_earned.png, rate_prompt.png, leaderboard.png, notice.png) into that
// folder.
TEST(ServiceScreenshots, WrittenWhenAsked) {
    const char* dir = std::getenv("TOLVARO_SCREENSHOT_DIR");
    // An empty value counts as unset.
    if (!dir || !*dir) GTEST_SKIP() << "set TOLVARO_SCREENSHOT_DIR to write the screenshots";
    AppFixture app("Main", R"({"ads": {"readyAfterSeconds": 0, "videoSeconds": 5},
        "gameServices": {"localUserId": "local-7f3a91", "leaderboard": [
            {"userId": "ropeking", "value": "4210"}, {"userId": "swingqueen", "value": "3875"},
            {"userId": "mossy_pete", "value": "3302"}, {"userId": "lemonade", "value": "2250"},
            {"userId": "cliffhanger", "value": "1985"}, {"userId": "tarzan_jr", "value": "1210"},
            {"userId": "bob", "value": "640"}]}})");
    auto renderer = Renderer::createHeadless(app.app().log());
    app.engine().setRenderer(renderer.get());
    ServiceScreens screens = ServiceScreens::install(app.app().services(), app.ctx());
    Services& services = app.app().services();
    app.step(90);
    auto shoot = [&](const std::string& name) {
        // The picture is requested for the coming frame, so exactly one step has to follow before
        // the check that it was written.
        renderer->setScreenshot(std::string(dir) + "/" + name, app.engine().clock().frameCount + 1);
        app.step();
        EXPECT_TRUE(renderer->screenshotWritten()) << name;
    };

    services.ads().initialize("shots");
    app.step();
    services.ads().show(AdService::kRewardedVideo, nullptr);
    // Stops partway through the 5 seconds of video; the 240 frames after the first picture are
    // there to bring it to its end.
    app.step(100);
    shoot("video_card.png");
    app.step(240);
    shoot("video_card_earned.png");
    // Each screen is closed before the next one opens, so that no picture shows two of them.
    screens.closeTop();
    app.step(2);

    RatePrompt prompt;
    prompt.title = "Review Tolvaro";
    prompt.message =
        "Enjoying the swing? A short review helps our small studio a lot. Thanks for playing!";
    prompt.rateLabel = "Rate us";
    prompt.declineLabel = "No, thanks";
    prompt.remindLabel = "Later";
    services.rateDialog().show(prompt, nullptr);
    app.step(2);
    shoot("rate_prompt.png");
    screens.closeTop();
    app.step(2);

    // A score of 2712 lands between 3302 and 2250, which puts the player's row fourth, in the
    // middle of the board.
    services.gameServices().reportScore(2712, "board.distance", nullptr);
    services.gameServices().showLeaderboardUI("board.distance");
    app.step(2);
    shoot("leaderboard.png");
    screens.closeTop();

    services.gameServices().reportProgress("ach.distance.600", 100, nullptr);
    // Gives the notice time to slide into view before the picture is taken.
    app.step(30);
    shoot("notice.png");
    // The renderer goes out of scope before the app does, so the engine has to let go of it first.
    app.engine().setRenderer(nullptr);
}

}  // namespace
}  // namespace tolvaro::test

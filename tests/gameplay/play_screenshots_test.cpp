#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gameplay/play_scene_fixture.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/renderer.hpp"
#include "state/general.hpp"
#include "support/screen_shooter.hpp"

namespace tolvaro::test {
namespace {

using Shooter = ScreenShooter;

// With TOLVARO_SCREENSHOT_DIR set, writes what fair play looks like into that folder:
// play_fall_spikes.png (a short press and a fall onto the spiked floor), play_asteroid_warning.png
// (the signs over where the 100 m milestone's rocks will come in), play_level_1km.png and
// play_level_3km.png (the level far into a run), play_again_upright.png (the figure hanging
// upright for the next run after play again).
TEST(PlayScreenshots, WrittenWhenAsked) {
    const char* dir = std::getenv("TOLVARO_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set TOLVARO_SCREENSHOT_DIR to write the screenshots";
    {
        PlaySceneFixture fx;
        Shooter shots(fx, dir);
        fx.startRun();
        fx.step(5);
        fx.release();
        ASSERT_TRUE(fx.stepUntil([] { return General::Lives < 3; }, 300));
        fx.step(14);
        shots.shoot("play_fall_spikes.png");
    }
    {
        PlaySceneFixture fx;
        Shooter shots(fx, dir);
        fx.startRun();
        fx.carryTo(96);
        fx.letGo();
        fx.release();
        fx.step();
        fx.press();
        ASSERT_TRUE(
            fx.stepUntil([&] { return fx.find("AsteroidWarning(Clone)") != nullptr; }, 120));
        fx.step(20);
        shots.shoot("play_asteroid_warning.png");
    }
    // Far into a run, at the first of a few spots where the swing from there meets nothing.
    for (const auto& [from, name] :
         {std::pair{990.0f, "play_level_1km.png"}, std::pair{2990.0f, "play_level_3km.png"}}) {
        bool shot = false;
        for (float at = from; at < from + 40 && !shot; at += 4) {
            PlaySceneFixture fx;
            fx.startRun();
            fx.carryTo(at);
            Shooter shots(fx, dir);
            fx.letGo();
            fx.release();
            fx.step();
            fx.press();
            fx.step(40);
            if (General::Lives < 3) continue;
            shots.shoot(name);
            shot = true;
        }
        EXPECT_TRUE(shot) << name;
    }
    {
        PlaySceneFixture fx;
        Shooter shots(fx, dir);
        fx.startRun();
        fx.step(50);
        for (int hit = 0; hit < 3; ++hit) {
            fx.collideWith("saw");
            fx.step(20);
        }
        fx.step(100);
        fx.click("textStart");
        fx.step(45);
        shots.shoot("play_again_upright.png");
    }
}

}  // namespace
}  // namespace tolvaro::test

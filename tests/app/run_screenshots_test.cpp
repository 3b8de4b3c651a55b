#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "gameplay/play_scene_fixture.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/services/service_screens.hpp"
#include "platform/services/services.hpp"
#include "reliability/bot_session.hpp"
#include "state/run_code.hpp"
#include "state/saved_keys.hpp"
#include "support/program_run.hpp"
#include "support/screen_shooter.hpp"

namespace tolvaro::test {
namespace {

// With TOLVARO_SCREENSHOT_DIR set, writes the runs' screens into that folder: run_ghost.png (the
// best run's ghost swinging beside a player on its course), run_ghost_marker.png (the post where
// it ended), run_replay.png (a shared run played back, REPLAY in the HUD), run_daily_title.png
// (the title's DAILY), run_daily.png (the course of the day under way, DAILY and its date in the
// HUD), run_records_daily.png and run_records_top.png (the leaderboard screen's own pages).
TEST(RunScreenshots, WrittenWhenAsked) {
    const char* env = std::getenv("TOLVARO_SCREENSHOT_DIR");
    if (!env || !*env) GTEST_SKIP() << "set TOLVARO_SCREENSHOT_DIR to write the screenshots";
    const std::string dir = env;
    const std::string kept = makeTempDir();
    std::string code;
    {
        // The bot's first run on course 5 becomes its best run.
        BotSession first("Main", R"({"device": {"date": "2026-11-01"}})", 5, kept);
        ASSERT_TRUE(first.playGameOvers(1, 20000));
        code = first.fx().app().prefs().getString(SavedKeys::BestRun);
    }
    ASSERT_FALSE(code.empty());
    {
        // Another player's swings on the same course, its ghost beside them.
        PlaySceneFixture fx("", 5, kept);
        fx.startRun();
        std::mt19937 rng(3);
        int frame = 0;
        while (frame < 400) {
            const int hold = 50 + static_cast<int>(rng() % 26),
                      fly = 6 + static_cast<int>(rng() % 9);
            fx.step(hold);
            fx.release();
            fx.step(fly);
            fx.press();
            frame += hold + fly;
        }
        ScreenShooter shots(fx, dir);
        shots.shoot("run_ghost.png");
    }
    {
        PlaySceneFixture fx("", 5, kept);
        fx.startRun();
        fx.carryTo(static_cast<float>(RunCode::decode(code).distance) - 8);
        ScreenShooter shots(fx, dir);
        shots.shoot("run_ghost_marker.png");
    }
    for (const auto& [args, name] :
         {std::pair{"--watch-run " + code + " --frames 725", "run_replay.png"},
          std::pair{std::string("--frames 400"), "run_daily_title.png"},
          std::pair{std::string("--daily --date 2026-11-01 --bot --frames 600"),
                    "run_daily.png"}}) {
        const std::string shot = dir + "/" + name;
        const ProgramRun r = runProgram(args + " --screenshot '" + shot + "' --screenshot-frame " +
                                        args.substr(args.rfind(' ') + 1));
        EXPECT_EQ(r.code, 0) << r.output;
    }
    {
        AppFixture fx("scene_intro", R"({"device": {"date": "2026-11-01"}})", 1, kept);
        ServiceScreens screens = ServiceScreens::install(fx.app().services(), fx.ctx());
        ScreenShooter shots(fx, dir);
        fx.step(5);
        fx.click("leaderboard");
        fx.step(2);
        for (const auto& [tab, name] : {std::pair{"Tab1", "run_records_daily.png"},
                                        std::pair{"Tab2", "run_records_top.png"}}) {
            fx.click(tab);
            fx.step(2);
            shots.shoot(name);
        }
    }
}

}  // namespace
}  // namespace tolvaro::test

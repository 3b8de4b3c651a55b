#include <gtest/gtest.h>

#include <sys/wait.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/render/camera.hpp"
#include "state/general.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// Runs the real program headless in its own data folder; the exit code.
int runGame(const std::string& args) {
    const std::string command = "XDG_STATE_HOME='" + makeTempDir() + "' '" + TOLVARO_EXE +
                                "' --headless --data-dir '" + makeTempDir() + "' " + args +
                                " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BotTest, ALongBotRunEndsInASensibleState) {
    const std::string dir = makeTempDir();
    ASSERT_EQ(runGame("--scene Main --seed 1 --bot --frames 7200 --dump '" + dir + "/out.json'"),
              0);
    const auto d = nlohmann::json::parse(readFile(dir + "/out.json"));
    EXPECT_EQ(d["frames"], 7200);
    EXPECT_EQ(d["scene"], "Main");
    const auto& g = d["General"];
    const auto& saved = d["preferences"];
    // Two minutes of play: past the first milestones at least once, the best kept and saved.
    EXPECT_GE(g["HighScore"].get<int>(), 100);
    EXPECT_GE(g["HighScore"].get<int>(), g["LastScore"].get<int>());
    EXPECT_EQ(saved["HighScore"], g["HighScore"]);
    EXPECT_EQ(saved["TotalCoinsCollected"], g["TotalCoinsCollected"]);
    EXPECT_GE(g["TotalCoinsCollected"].get<int>(), 0);
    EXPECT_LE(g["Lives"].get<int>(), 3);
    EXPECT_GE(g["Lives"].get<int>(), -3);
    const int distance = g["CurrentDistance"];
    EXPECT_TRUE(distance == 0 || distance == 50 || distance == 100 || distance == 200 ||
                distance == 400 || distance == 600)
        << distance;
    EXPECT_FALSE(g["StartingGame"].get<bool>());
    EXPECT_EQ(saved["RateMyAppTolvaro"], 0);
    // Pooled level pieces and spent effects do not pile up.
    EXPECT_LT(d["objectCount"].get<int>(), 3000);
}

TEST(BotTest, TheBotPassesAHundredMetresInMostSeeds) {
    int passed = 0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        General::restoreDefaults();
        Options options;
        options.scene = "Main";
        options.headless = true;
        options.bot = true;
        options.seed = seed;
        options.dataDir = makeTempDir();
        Application app(options);
        app.log().setEchoToStderr(false);
        ASSERT_EQ(app.setup(), 0);
        float farthest = 0;
        for (int frame = 0; frame < 40 * 60; ++frame) {
            app.step();
            if (GameObject* player = app.engine().scene().find("Player"))
                farthest = std::max(farthest, player->position().x);
        }
        if (farthest > 100) ++passed;
    }
    EXPECT_GE(passed, 3);
}

// How far the figure's lowest piece keeps above the floor's top (below 0: in the spikes). A limb
// torn off is no longer the figure's.
float heightAboveFloor(Scene& scene) {
    GameObject* floor = scene.find("Floor");
    auto* floorCollider = floor ? floor->getComponent<Collider2D>() : nullptr;
    if (!floorCollider || !floorCollider->fixture()) return 1e9f;
    b2AABB box;
    floorCollider->fixture()->GetShape()->ComputeAABB(
        &box, floorCollider->fixture()->GetBody()->GetTransform(), 0);
    const float floorTop = box.upperBound.y;
    float lowest = 1e9f;
    for (const char* name : {"Player", "Head", "Body", "Arm2", "Leg1", "Leg2"}) {
        GameObject* piece = scene.find(name);
        auto* rb = piece ? piece->getComponent<RigidBody2D>() : nullptr;
        if (!rb || !rb->body()) continue;
        if (auto* hinge = piece->getComponent<HingeJoint2D>();
            hinge && !hinge->isActiveAndEnabled())
            continue;
        for (b2Fixture* f = rb->body()->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            f->GetShape()->ComputeAABB(&box, rb->body()->GetTransform(), 0);
            lowest = std::min(lowest, box.lowerBound.y);
        }
    }
    return lowest - floorTop;
}

// One run of the bot, with the revive the game offers once, gets past 3 km; and however it
// plays, it never slides along the spiked floor for more than 30 m without losing a life.
TEST(BotTest, ARunPassesThreeKilometresAndNeverSlidesAlongTheFloorUnhurt) {
    General::restoreDefaults();
    Options options;
    options.scene = "Main";
    options.headless = true;
    options.bot = true;
    options.seed = 4;
    options.dataDir = makeTempDir();
    Application app(options);
    app.log().setEchoToStderr(false);
    ASSERT_EQ(app.setup(), 0);
    constexpr float kGoal = 3000;
    constexpr float kLongestSlide = 30;
    // On the floor is within a few centimetres of it; a slide ends once the figure is well up.
    constexpr float kOnFloor = 0.05f;
    constexpr float kOffFloor = 0.5f;
    float farthest = 0;
    float slideFrom = 0;
    bool sliding = false;
    float longestSlide = 0;
    int lives = General::Lives;
    for (int frame = 0; frame < 40000 && farthest < kGoal; ++frame) {
        app.step();
        Scene& scene = app.engine().scene();
        GameObject* player = scene.find("Player");
        if (!player) continue;
        const float x = player->position().x;
        // Play again puts the figure back at the start: the run ended short of the goal.
        ASSERT_GT(x, farthest - 50) << "the run ended at " << farthest << " m";
        farthest = std::max(farthest, x);
        const float height = heightAboveFloor(scene);
        const bool hit = General::Lives < lives;
        lives = General::Lives;
        if (hit || height > kOffFloor) sliding = false;
        if (!sliding && !hit && height < kOnFloor) {
            sliding = true;
            slideFrom = x;
        }
        if (sliding) longestSlide = std::max(longestSlide, x - slideFrom);
    }
    EXPECT_GE(farthest, kGoal);
    EXPECT_LE(longestSlide, kLongestSlide);
}

// A player's taps, recorded and played back, give the same game to the last bit.
TEST(BotTest, ARecordedRunReplaysToTheSameEndState) {
    Vec3 play;
    {
        AppFixture fx;
        fx.step();
        const Camera* camera = Camera::main(fx.engine().scene());
        play = camera->worldToViewportPoint(fx.find("textStart")->position());
    }
    const std::string dir = makeTempDir();
    {
        std::ofstream script(dir + "/player.txt");
        script << "2 down " << play.x << " " << play.y << "\n3 up\n";
        for (int frame = 50; frame < 1700; frame += 55)
            script << frame << " down 0.62 0.45\n" << frame + 38 << " up\n";
    }
    const std::string watch = " --watch Player,Head,Body,GameOver,textScore,Karnwell";
    ASSERT_EQ(runGame("--scene Main --frames 1800 --input '" + dir + "/player.txt' --record '" +
                      dir + "/recorded.txt' --dump '" + dir + "/first.json'" + watch),
              0);
    ASSERT_EQ(runGame("--scene Main --frames 1800 --input '" + dir + "/recorded.txt' --dump '" +
                      dir + "/again.json'" + watch),
              0);
    const std::string first = readFile(dir + "/first.json");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, readFile(dir + "/again.json"));
    // The tap on PLAY started a run that got somewhere; these short presses drag the figure
    // along the spiked floor, which takes the hearts one after another and brings the panel back.
    const auto d = nlohmann::json::parse(first);
    EXPECT_FALSE(d["General"]["HoldToStart"].get<bool>());
    EXPECT_EQ(d["General"]["Lives"], 0);
    EXPECT_EQ(d["watch"]["GameOver"]["localPosition"][1], 0);
    EXPECT_GT(d["watch"]["Player"]["position"][0].get<double>(), 5);
}

// A session that is not recorded keeps none of its presses: over hours of play they would pile up.
TEST(BotTest, ARunWithoutRecordingKeepsNoInput) {
    AppFixture fx;
    fx.press();
    fx.step(30);
    fx.release();
    fx.step(30);
    EXPECT_TRUE(fx.app().recording().empty());
}

}  // namespace
}  // namespace tolvaro::test

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/application.hpp"
#include "app/state_dump.hpp"
#include "platform/core/json_value.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "state/general.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// The state at the end of the golden run below. It changes only when the game plays
// differently: a new value goes in on purpose, and the commit that changes it says why.
constexpr std::uint64_t kGoldenHash = 0xcb44c4fff0b3a41bull;

constexpr std::int64_t kGoldenFrames = 2000;  // 33 s
constexpr std::uint64_t kGoldenSeed = 3;
// Nothing of the machine or the day reaches the run.
constexpr const char* kGoldenConfig = R"({
  "device": {"date": "2026-03-01", "model": "golden"},
  "gameServices": {"localUserId": "golden"}
})";

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string hex(std::uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The whole state the game can show or keep: the dump (frames, scene, session record, saved
// preferences) and every active object's transform and described fields, in scene order.
std::string stateText(const Application& app, Engine& engine) {
    Value state = app.dump();
    Value objects = Value::Array{};
    engine.scene().visitActive([&](GameObject& o) {
        Value entry = describeObject(&o, app.registry());
        entry.set("name", o.name());
        objects.asArray().push_back(std::move(entry));
        return true;
    });
    state.set("objects", objects);
    return valueToJson(state).dump(1);
}

// The play scene from a fixed seed with a committed half minute of presses (a bot's run):
// swings, coins, hits, milestones, a game over, a revive by video, a second game over, play
// again reloading the scene (with the rate prompt) and the start of a new run.
TEST(GoldenRunTest, TheCommittedRunEndsInTheCommittedState) {
    const std::string dir = makeTempDir();
    const std::string config = dir + "/golden-config.json";
    std::ofstream(config) << kGoldenConfig;
    General::restoreDefaults();
    Options options;
    options.scene = "Main";
    options.headless = true;
    options.seed = kGoldenSeed;
    options.dataDir = dir + "/data";
    options.configFile = config;
    options.inputFile = sourcePath("tests/app/fixtures/golden_run.input");
    Application app(options);
    app.log().setEchoToStderr(false);
    ASSERT_EQ(app.setup(), 0);
    while (app.engine().clock().frameCount < kGoldenFrames) app.step();
    app.flushSaves();
    // A script that no longer reaches a game over guards too little: record a new one.
    EXPECT_GT(General::HighScore, 0) << "the golden run's presses no longer end a run";

    const std::string text = stateText(app, app.engine());
    if (const char* keep = std::getenv("TOLVARO_GOLDEN_DUMP")) std::ofstream(keep) << text;
    const std::uint64_t hash = fnv1a(text);
    EXPECT_EQ(hash, kGoldenHash)
        << "The golden run ended in another state (hash " << hex(hash) << "): the game plays "
        << "differently. If that is meant, set kGoldenHash in tests/app/golden_run_test.cpp to "
        << hex(hash) << " and say in the commit message what plays differently and why. "
        << "TOLVARO_GOLDEN_DUMP=FILE writes the state the hash is taken of, to compare the "
        << "state before and after the change.";
}

}  // namespace
}  // namespace tolvaro::test

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/io/resource_store.hpp"
#include "platform/physics/physics_world.hpp"
#include "state/general.hpp"

namespace tolvaro {
namespace {

std::string tempDataDir(const char* name) {
    const std::string dir = std::string("/tmp/tolvaro-bench-") + name;
    std::filesystem::remove_all(dir);
    return dir;
}

std::unique_ptr<Application> botRun(const char* name) {
    General::restoreDefaults();
    Options o;
    o.scene = "Main";
    o.headless = true;
    o.bot = true;
    o.dataDir = tempDataDir(name);
    auto app = std::make_unique<Application>(o);
    app->log().setEchoToStderr(false);
    if (app->setup() != 0) return nullptr;
    return app;
}

// Resident memory of the process, from the kernel's own count.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

// Also reports the part of the frame that Box2D's own clock gives to its step.
void BM_MainFrameDuringABotRun(benchmark::State& state) {
    auto app = botRun("frame");
    for (int i = 0; i < 600; ++i) app->step();  // well into the run
    const b2World& world = app->physics()->box2d();
    double stepMs = 0;
    for (auto _ : state) {
        app->step();
        stepMs += world.GetProfile().step;
    }
    state.counters["box2d_step_ns"] =
        benchmark::Counter(stepMs * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainFrameDuringABotRun);

// The bare Box2D step of the play scene's world as the game plays it: each iteration plays a
// frame, and only its b2World::Step counts, timed by Box2D's own clock (to the microsecond;
// the rounding averages out over the iterations). The CPU column is the whole frame's.
void BM_BarePhysicsStepOfMain(benchmark::State& state) {
    auto app = botRun("physics");
    for (int i = 0; i < 600; ++i) app->step();
    const b2World& world = app->physics()->box2d();
    for (auto _ : state) {
        app->step();
        state.SetIterationTime(world.GetProfile().step * 1e-3);
    }
}
BENCHMARK(BM_BarePhysicsStepOfMain)->UseManualTime();

// The same world stepped with nothing else: left alone it drifts away from play. Nothing moves
// the view's colliders or the rope any more, the ragdoll comes to rest hanging and touches
// nothing, and a step costs about half of one during play. A floor, not the game's step.
void BM_BarePhysicsStepOfMainLeftAlone(benchmark::State& state) {
    auto app = botRun("physics-alone");
    for (int i = 0; i < 600; ++i) app->step();
    b2World& world = app->physics()->box2d();
    for (auto _ : state)
        world.Step(FrameClock::kFixedStep, PhysicsWorld::kVelocityIterations,
                   PhysicsWorld::kPositionIterations);
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_BarePhysicsStepOfMainLeftAlone);

void BM_ReloadMain(benchmark::State& state) {
    auto app = botRun("reload");
    app->step();
    Engine& engine = app->engine();
    for (auto _ : state) {
        engine.scene().requestLoad("Main");
        app->step();  // the load happens at the end of this frame; the next frame starts it
    }
}
BENCHMARK(BM_ReloadMain)->Unit(benchmark::kMillisecond);

// Plays whole runs (the bot plays again from the panel) and reports memory after the first
// run and after the hundredth.
void BM_MemoryOverRuns(benchmark::State& state) {
    for (auto _ : state) {
        auto app = botRun("memory");
        int runs = 0;
        const int sink = app->log().addSink([&](LogLevel, const std::string& line) {
            if (line.rfind("Update Score", 0) == 0) ++runs;
        });
        // Pictures (characters in the shop and the commentator's draw) load the first time they
        // show and stay: that part of the growth is bounded by the catalogue, the rest is not.
        const ResourceStore& resources = app->engine().context().resources();
        long afterOne = 0;
        std::size_t texturesAfterOne = 0;
        std::int64_t frames = 0;
        while (runs < 100 && frames < 2'000'000) {
            app->step();
            ++frames;
            if (runs >= 1 && afterOne == 0) {
                afterOne = residentKilobytes();
                texturesAfterOne = resources.textureBytes();
            }
        }
        const long afterHundred = residentKilobytes();
        const long textureGrowthKb =
            static_cast<long>((resources.textureBytes() - texturesAfterOne) / 1024);
        app->log().removeSink(sink);
        state.counters["runs"] = runs;
        state.counters["rss_kb_after_1_run"] = static_cast<double>(afterOne);
        state.counters["rss_kb_after_100_runs"] = static_cast<double>(afterHundred);
        state.counters["growth_kb"] = static_cast<double>(afterHundred - afterOne);
        state.counters["texture_growth_kb"] = static_cast<double>(textureGrowthKb);
        state.counters["growth_beyond_textures_kb"] =
            static_cast<double>(afterHundred - afterOne - textureGrowthKb);
        state.counters["objects"] = static_cast<double>(app->engine().scene().objectCount());
    }
}
BENCHMARK(BM_MemoryOverRuns)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tolvaro

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/application.hpp"
#include "platform/core/engine.hpp"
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

void BM_MainFrameDuringABotRun(benchmark::State& state) {
    auto app = botRun("frame");
    for (int i = 0; i < 600; ++i) app->step();  // well into the run
    for (auto _ : state) app->step();
}
BENCHMARK(BM_MainFrameDuringABotRun);

void BM_BarePhysicsStepOfMain(benchmark::State& state) {
    auto app = botRun("physics");
    for (int i = 0; i < 600; ++i) app->step();
    b2World& world = app->physics()->box2d();
    for (auto _ : state)
        world.Step(FrameClock::kFixedStep, PhysicsWorld::kVelocityIterations,
                   PhysicsWorld::kPositionIterations);
}
BENCHMARK(BM_BarePhysicsStepOfMain);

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
        long afterOne = 0;
        std::int64_t frames = 0;
        while (runs < 100 && frames < 2'000'000) {
            app->step();
            ++frames;
            if (runs >= 1 && afterOne == 0) afterOne = residentKilobytes();
        }
        const long afterHundred = residentKilobytes();
        app->log().removeSink(sink);
        state.counters["runs"] = runs;
        state.counters["rss_kb_after_1_run"] = static_cast<double>(afterOne);
        state.counters["rss_kb_after_100_runs"] = static_cast<double>(afterHundred);
        state.counters["growth_kb"] = static_cast<double>(afterHundred - afterOne);
        state.counters["objects"] = static_cast<double>(app->engine().scene().objectCount());
    }
}
BENCHMARK(BM_MemoryOverRuns)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tolvaro

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "app/application.hpp"
#include "bench_clock.hpp"
#include "bot_run.hpp"
#include "gameplay/ghost.hpp"
#include "gameplay/run_replay.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/resources/resource_store.hpp"
#include "state/general.hpp"
#include "world_copy.hpp"

namespace tolvaro {
namespace {

// Frames played before measuring: the bot is well into its first run.
constexpr int kWarmUpFrames = 600;

std::string tempDataDir(const char* name) {
    const std::string dir = std::string("/tmp/tolvaro-bench-") + name;
    std::filesystem::remove_all(dir);
    return dir;
}

std::unique_ptr<BotRun> botRun(const char* name) {
    General::restoreDefaults();
    Options o;
    o.scene = "Main";
    o.headless = true;
    o.dataDir = tempDataDir(name);
    auto run = std::make_unique<BotRun>();
    run->app = std::make_unique<Application>(o);
    run->app->log().setEchoToStderr(false);
    if (run->app->setup() != 0) return nullptr;
    return run;
}

// Resident memory of the process, from the kernel's own count.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

// One plain Box2D step of a copy of `world` (bodies, shapes, masses, joints and velocities),
// in seconds of processor time. The copy first takes a step without time, which finds its
// contacts, and one with time, so that the timed step starts warm, as the game's does.
double bareStep(const b2World& world, double clockCost, int& contacts) {
    b2World copy(world.GetGravity());
    copyWorld(world, copy);
    copy.Step(0, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    copy.Step(FrameClock::kFixedStep, PhysicsWorld::kVelocityIterations,
              PhysicsWorld::kPositionIterations);
    const double t0 = threadSeconds();
    copy.Step(FrameClock::kFixedStep, PhysicsWorld::kVelocityIterations,
              PhysicsWorld::kPositionIterations);
    const double seconds = threadSeconds() - t0 - clockCost;
    contacts = copy.GetContactCount();
    return seconds;
}

// Each iteration plays one frame of the bot's run (timed), then times the bare steps of
// equivalent worlds with nothing of the game around them: one of a copy of the game's world,
// and, while the best run's ghost is replayed beside the player, one of a copy of the replay's
// world for each step the replay took in that frame. Processor time of this thread, the
// clock's own cost taken off.
void BM_MainFrameAgainstBareStep(benchmark::State& state) {
    auto run = botRun("frame");
    Application* app = run->app.get();
    for (int i = 0; i < kWarmUpFrames; ++i) run->step();
    const b2World& world = app->physics()->box2d();
    const double clockCost = threadClockCost();
    double frames = 0, bare = 0, gameStep = 0, replaySteps = 0;
    double bodies = 0, fixtures = 0, contacts = 0;
    for (auto _ : state) {
        const Ghost* ghost = app->engine().scene().findObjectOfType<Ghost>();
        const RunReplay* replay = ghost ? ghost->replay() : nullptr;
        const std::int64_t replayFrame = replay ? replay->frame() : 0;

        run->think();
        const double t0 = threadSeconds();
        app->step();
        const double frame = threadSeconds() - t0 - clockCost;
        state.SetIterationTime(frame);
        frames += frame;
        gameStep += world.GetProfile().step * 1e-3;

        int touching = 0;
        bare += bareStep(world, clockCost, touching);
        contacts += touching;
        bodies += world.GetBodyCount();
        fixtures += app->physics()->fixtureCount();
        // The same replay, stepped on: its steps count too.
        if (replay && ghost->replay() == replay && replay->frame() > replayFrame) {
            const auto steps = static_cast<double>(replay->frame() - replayFrame);
            bare += steps * bareStep(replay->physics().box2d(), clockCost, touching);
            replaySteps += steps;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frames / n * 1e6;
    state.counters["bare_steps_us"] = bare / n * 1e6;
    state.counters["ratio"] = bare > 0 ? frames / bare : 0;
    // Box2D's own clock of the game's step (microsecond ticks, averaged).
    state.counters["game_box2d_step_us"] = gameStep / n * 1e6;
    state.counters["replay_steps"] = replaySteps / n;
    state.counters["bodies"] = bodies / n;
    state.counters["fixtures"] = fixtures / n;
    state.counters["contacts"] = contacts / n;
}
BENCHMARK(BM_MainFrameAgainstBareStep)
    ->UseManualTime()
    ->Iterations(30000)
    ->Unit(benchmark::kMicrosecond);

void BM_ReloadMain(benchmark::State& state) {
    auto run = botRun("reload");
    Application* app = run->app.get();
    run->step();
    Engine& engine = app->engine();
    for (auto _ : state) {
        engine.scene().requestLoad("Main");
        run->step();  // the load happens at the end of this frame; the next frame starts it
    }
}
BENCHMARK(BM_ReloadMain)->Unit(benchmark::kMillisecond);

// Context switches of this thread so far: those it asked for (a wait for the disk) and those
// forced on it (another process took the core).
std::pair<long, long> switches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// The bot plays on through game overs (each with its save), milestones and reloads of the
// play scene; the slowest frame of each kind, on the wall clock (a flush to disk is waited
// for, not computed), with its processor time beside. A frame that only lost its core to
// another process counts its processor time: on a shared machine that wait is the machine's,
// not the game's. A reload counts with the frame after it, which starts the new scene.
void BM_SlowestFrames(benchmark::State& state) {
    struct Slowest {
        double time = 0, wall = 0, cpu = 0;
        int seen = 0;
        void note(double w, double c, bool preemptedOnly) {
            ++seen;
            const double t = preemptedOnly ? c : w;
            if (t > time) time = t, wall = w, cpu = c;
        }
    };
    for (auto _ : state) {
        auto run = botRun("slowest");
        Application* app = run->app.get();
        Slowest gameOver, milestone, reload, other;
        // A reload makes a new camera.
        auto cameraOf = [&] {
            return app->engine().scene().findIncludingInactive("Main Camera")->weak_from_this();
        };
        std::weak_ptr<GameObject> camera = cameraOf();
        bool reloaded = false;
        for (int frame = 0; frame < state.range(0); ++frame) {
            const bool wasOver = General::GameOver;
            const int distance = General::CurrentDistance;
            run->think();
            const auto [asked0, forced0] = switches();
            const double w0 = wallSeconds(), c0 = threadSeconds();
            app->step();
            const double wall = wallSeconds() - w0, cpu = threadSeconds() - c0;
            const auto [asked, forced] = switches();
            const bool preemptedOnly = asked == asked0 && forced > forced0;
            const bool loadedNow = camera.expired();
            if (loadedNow) camera = cameraOf();
            if (!wasOver && General::GameOver) {
                gameOver.note(wall, cpu, preemptedOnly);
            } else if (General::CurrentDistance > distance) {
                milestone.note(wall, cpu, preemptedOnly);
            } else if (loadedNow || reloaded) {
                reload.note(wall, cpu, preemptedOnly);
            } else if (frame > 0) {
                other.note(wall, cpu, preemptedOnly);
            }
            reloaded = loadedNow;
        }
        auto report = [&](const char* name, const Slowest& s) {
            state.counters[std::string(name) + "_ms"] = s.time * 1e3;
            state.counters[std::string(name) + "_wall_ms"] = s.wall * 1e3;
            state.counters[std::string(name) + "_cpu_ms"] = s.cpu * 1e3;
            state.counters[std::string(name) + "_frames"] = s.seen;
        };
        state.counters["frames"] = static_cast<double>(state.range(0));
        report("game_over", gameOver);
        report("milestone", milestone);
        report("reload", reload);
        report("other", other);
    }
}
BENCHMARK(BM_SlowestFrames)->Arg(60 * 60 * 10)->Iterations(1)->Unit(benchmark::kSecond);

// Resident memory once the bot has played `runs` whole runs (it plays again from the panel).
// Run each count in a process of its own, as the report does: after other benchmarks, memory
// they freed would hide this one's growth.
void BM_MemoryAfterRuns(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto run = botRun("memory");
        Application* app = run->app.get();
        int runs = 0;
        const int sink = app->log().addSink([&](LogLevel, const std::string& line) {
            if (line.rfind("Update Score", 0) == 0) ++runs;
        });
        std::int64_t frames = 0;
        while (runs < wanted && frames < 2'000'000) {
            run->step();
            ++frames;
        }
        app->log().removeSink(sink);
        // Pictures (characters in the shop and the commentator's draw) load the first time
        // they show and stay: bounded by the catalogue, unlike the rest.
        state.counters["runs"] = runs;
        state.counters["rss_kb"] = static_cast<double>(residentKilobytes());
        state.counters["texture_kb"] =
            static_cast<double>(app->engine().context().resources().textureBytes() / 1024);
        state.counters["objects"] = static_cast<double>(app->engine().scene().objectCount());
    }
}
BENCHMARK(BM_MemoryAfterRuns)->Arg(1)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tolvaro

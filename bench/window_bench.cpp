#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/application.hpp"
#include "app/game_components.hpp"
#include "bench_clock.hpp"
#include "bot_run.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/resources/resource_store.hpp"
#include "state/general.hpp"

namespace tolvaro {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A window of 1280x720 drawn by SDL's software renderer, or the reason there is none. Run
// under Xvfb (scripts/bench.sh starts one).
struct SoftwareWindow {
    explicit SoftwareWindow(Log& log) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        window = Window::open(log, WindowPlacement{kWidth, kHeight, false});
        if (!window) {
            why = "no display: run under Xvfb";
            return;
        }
        renderer = Renderer::createForWindow(*window, log);
        if (!renderer || !renderer->software()) why = "no software renderer for the window";
        int w = 0, h = 0;
        SDL_GetWindowSize(window->handle(), &w, &h);
        if (why.empty() && (w != kWidth || h != kHeight))
            why = "the window is " + std::to_string(w) + "x" + std::to_string(h) +
                  ", not 1280x720: give the display room for it";
    }
    ~SoftwareWindow() {
        renderer.reset();
        window.reset();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string why;
};

// Times frames on this thread's processor clock, the clock's own cost taken off, and beside it
// the wall clock, which also holds the wait for the display server to take the picture.
// `before` runs untimed ahead of each frame.
template <class Frame, class Before>
void timeFrames(benchmark::State& state, Frame frame, Before before) {
    const double clockCost = threadClockCost();
    double wall = 0;
    for (auto _ : state) {
        SDL_PumpEvents();
        before();
        const double w0 = wallSeconds(), t0 = threadSeconds();
        frame();
        state.SetIterationTime(threadSeconds() - t0 - clockCost);
        wall += wallSeconds() - w0;
    }
    state.counters["wall_ms"] = wall / static_cast<double>(state.iterations()) * 1e3;
}

// The play scene while the bot plays (its thinking untimed), drawn, blown up to the window and
// presented: the whole frame a player's machine spends without a graphics card.
void BM_WindowedSoftwareFrameOfMain(benchmark::State& state) {
    General::restoreDefaults();
    Options o;
    o.scene = "Main";
    o.headless = true;
    o.dataDir = "/tmp/tolvaro-bench-window";
    std::filesystem::remove_all(*o.dataDir);
    BotRun run;
    run.app = std::make_unique<Application>(o);
    Application& app = *run.app;
    app.log().setEchoToStderr(false);
    if (app.setup() != 0) {
        state.SkipWithError("the game does not start");
        return;
    }
    SoftwareWindow sw(app.log());
    if (!sw.why.empty()) {
        state.SkipWithError(sw.why.c_str());
        return;
    }
    Engine& engine = app.engine();
    engine.setRenderer(sw.renderer.get());
    for (int i = 0; i < 600; ++i) run.step();
    timeFrames(
        state, [&] { app.step(); }, [&] { run.think(); });
    engine.setRenderer(nullptr);
}
BENCHMARK(BM_WindowedSoftwareFrameOfMain)
    ->UseManualTime()
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

// A scene of a camera alone: the clear, the blow-up and the present that every frame pays.
void BM_WindowedSoftwareEmptyFrame(benchmark::State& state) {
    Log log;
    log.setEchoToStderr(false);
    ComponentRegistry registry;
    registerGameComponents(registry);
    ResourceStore resources(Application::assetRoots(Options{}), log);
    Engine engine(registry, log, resources);
    engine.scene().createObject("Main Camera").addComponent<Camera>();
    SoftwareWindow sw(log);
    if (!sw.why.empty()) {
        state.SkipWithError(sw.why.c_str());
        return;
    }
    engine.setRenderer(sw.renderer.get());
    for (int i = 0; i < 60; ++i) engine.frame(FrameClock::kFixedStep);
    timeFrames(
        state, [&] { engine.frame(FrameClock::kFixedStep); }, [] {});
    engine.setRenderer(nullptr);
}
BENCHMARK(BM_WindowedSoftwareEmptyFrame)
    ->UseManualTime()
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvaro

/*
 * Measures the engine's own overhead with next to nothing in the components: whole frames, loading
 * a scene and finding objects by name. Each benchmark makes its own Bench, writes scene text with
 * sceneOf, has the loader parse it and the scene build it, then repeats one of these steps in the
 * timed loop. Whatever stands before the loop is set-up and stays out of the result.
 */
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/application.hpp"
#include "app/game_components.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resource_store.hpp"

namespace tolvaro {
namespace {

// The cheapest component there is: one add a frame.
class Ticker final : public ComponentOf<Ticker> {
  public:
    int ticks = 0;
    static void describe(FieldSet<Ticker>& f) { f.field("ticks", &Ticker::ticks); }
    void update() override { ++ticks; }
};

std::string sceneOf(int objects) {
    std::ostringstream s;
    s << R"({"objects": [{"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})";
    // The camera is written first, so each thing can begin with a comma and sceneOf(0) is still
    // valid JSON.
    for (int i = 0; i < objects; ++i)
        s << R"(, {"name": "thing)" << i << R"(", "position": [)" << i
          << R"(, 0, 0], "components": [{"type": "Ticker"}]})";
    s << "]}";
    return s.str();
}

struct Bench {
    Bench() : resources(Application::assetRoots(Options{}), log) {
        log.setEchoToStderr(false);
        registerGameComponents(registry);
        registry.add<Ticker>("Ticker");
        engine = std::make_unique<Engine>(registry, log, resources);
    }
    // Order matters: resources is constructed with log, and engine, declared last, is destroyed
    // before the three objects it was given.
    Log log;
    ComponentRegistry registry;
    ResourceStore resources;
    std::unique_ptr<Engine> engine;
};

void BM_FrameOf1000Components(benchmark::State& state) {
    Bench b;
    b.engine->scene().build(b.engine->loader().parse(sceneOf(1000), "bench.json", "Bench"));
    // One untimed frame, so that starting the new components is not counted.
    b.engine->frame(FrameClock::kFixedStep);
    for (auto _ : state) b.engine->frame(FrameClock::kFixedStep);
    // Rate and invert together give time per component: 1000 frames in 0.02 s are 1,000,000
    // updates, so 2e-8 s each, or 20 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf1000Components);

void BM_EmptyFrame(benchmark::State& state) {
    Bench b;
    b.engine->scene().build(b.engine->loader().parse(sceneOf(0), "bench.json", "Bench"));
    for (auto _ : state) b.engine->frame(FrameClock::kFixedStep);
}
BENCHMARK(BM_EmptyFrame);

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    Bench b;
    const std::string text = sceneOf(1000);
    for (auto _ : state) {
        b.engine->scene().build(b.engine->loader().parse(text, "bench.json", "Bench"));
    }
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

// Parsing is done before the loop, so the gap to BM_LoadSceneOf1000Objects is the parser's share.
void BM_BuildParsedSceneOf1000Objects(benchmark::State& state) {
    Bench b;
    const SceneDefinition def = b.engine->loader().parse(sceneOf(1000), "bench.json", "Bench");
    for (auto _ : state) b.engine->scene().build(def);
}
BENCHMARK(BM_BuildParsedSceneOf1000Objects)->Unit(benchmark::kMillisecond);

void BM_FindAmong1000Objects(benchmark::State& state) {
    Bench b;
    b.engine->scene().build(b.engine->loader().parse(sceneOf(1000), "bench.json", "Bench"));
    // The first, middle and last things and a miss, taken in turn, so the mean doesn't hang on one
    // position.
    const std::string names[] = {"thing0", "thing500", "thing999", "nobody"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(b.engine->scene().find(names[i++ % 4]));
}
BENCHMARK(BM_FindAmong1000Objects);

}  // namespace
}  // namespace tolvaro

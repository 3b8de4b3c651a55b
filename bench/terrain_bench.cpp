/*
 * Measures endless terrain in three ways: a long walk that also checks how many prefab copies the
 * pool makes, a steady pass over new ground, and a placement pass over an edge already dealt with.
 * All three start from a Level, built from the walk test's scene file. No engine frame is run: the
 * benchmarks move the camera and call the displayer or its managers themselves, so the cost of the
 * rest of a frame stays out. Terrain is extended first, prefabs are placed on it next, and what
 * lies behind is cleaned up last.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_components.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/resources/resource_store.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro {
namespace {

using Karnwell::TerrainDisplayer;

// Read from the source tree at run time, so the benchmark needs that tree in place and not just
// its own binary.
std::string walkScene() {
    std::ifstream file(std::string(TOLVARO_SOURCE_DIR) +
                       "/tests/terrain/fixtures/terrain_walk.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The walk test's level, woken (set up) but with no frame run yet.
struct Level {
    Level() : resources({}, log) {
        log.setEchoToStderr(false);
        registerGameComponents(registry);
        engine = std::make_unique<Engine>(registry, log, resources);
        engine->scene().build(engine->loader().parse(walkScene(), "terrain_walk.json", "Walk"));
        displayer = engine->scene().find("Karnwell")->getComponent<TerrainDisplayer>();
        camera = engine->scene().find("Main Camera");
    }
    // Viewport 0 is the left edge of the view and 1 the right edge, given back as a world x.
    float viewX(float viewport) const {
        return camera->getComponent<Camera>()->viewportToWorldPoint({viewport, 0, 10}).x;
    }
    void moveCamera(float dx) { camera->setPosition(camera->position() + Vec3(dx, 0, 0)); }

    Log log;
    ComponentRegistry registry;
    ResourceStore resources;
    std::unique_ptr<Engine> engine;
    TerrainDisplayer* displayer = nullptr;
    GameObject* camera = nullptr;
};

// Plays 10,000 units with the camera moving right at 20 units/s and a pass every 13 frames,
// as the displayer paces itself. The pass is spelled out so that copies in use can be counted
// right after each placement, when they peak.
void terrainWalk(benchmark::State& state) {
    for (auto _ : state) {
        // A new level for each walk, so the pool starts fresh and its final size belongs to this
        // walk alone.
        Level level;
        TerrainDisplayer& d = *level.displayer;
        std::map<std::string, std::size_t> peakByTemplate;
        std::size_t peakAtOnce = 0;
        int passes = 0;
        for (int frame = 0; level.camera->position().x < 10000; ++frame) {
            // A third of a unit a frame, so passes are about 4.3 units apart and 10,000 units take
            // some 30,000 frames.
            level.moveCamera(20.0f / 60);
            if (frame % 13 == 0) {
                ++passes;
                // Terrain is kept from 100 units behind the view to 100 units ahead of it.
                const float endX = level.viewX(1) + 100;
                const float beginX = level.viewX(0) - 100;
                while (d.TerrainManager->GetFarthestX() < endX) {
                    const float before = d.TerrainManager->GetFarthestX();
                    d.TerrainManager->Generate(endX);
                    d.PrefabManager->PlacePrefabs(*d.TerrainManager);
                    std::map<std::string, std::size_t> inUse;
                    std::size_t total = 0;
                    // The comma keeps both increments under the if, so total counts spawned copies
                    // only, as inUse does.
                    for (const auto& e : d.PrefabManager->Pool.Prefabs)
                        if (e.IsSpawned) ++inUse[e.PrefabType], ++total;
                    for (const auto& [name, n] : inUse)
                        peakByTemplate[name] = std::max(peakByTemplate[name], n);
                    peakAtOnce = std::max(peakAtOnce, total);
                    // Cleanup has to come after the count, since it can hand copies back and hide
                    // the peak.
                    d.TerrainManager->Cleanup(beginX);
                    d.PrefabManager->Cleanup(beginX);
                    // Stops the loop when a round adds no ground, which would otherwise repeat for
                    // ever.
                    if (d.TerrainManager->GetFarthestX() <= before) break;
                }
            }
            // With no engine frame to do it, destroyed objects have to be cleared by hand, or they
            // would pile up over the walk.
            level.engine->flushDestroyed();
        }
        // Each template's peak is summed, even if they fell at different times. If one peaks at 5
        // and another later at 3, the sum is 8 though fewer may have been out at once. A copy
        // serves only its own template, so 8 is the number a pool that reuses well should have
        // made, and any other count fails the run.
        std::size_t peaks = 0;
        for (const auto& [name, n] : peakByTemplate) peaks += n;
        const std::size_t created = d.PrefabManager->Pool.Prefabs.size();
        state.counters["copies_created"] = static_cast<double>(created);
        state.counters["peak_in_use"] = static_cast<double>(peaks);
        state.counters["peak_in_use_at_once"] = static_cast<double>(peakAtOnce);
        state.counters["passes"] = passes;
        if (created != peaks) state.SkipWithError("copies were made beyond the peak in use");
    }
}

// One pass over 100 new units: extend, place, clean up.
void generationPass(benchmark::State& state) {
    Level level;
    level.displayer->GenerateTerrain(100);
    for (int i = 0; i < 20; ++i) {  // reach a steady chain and pool first
        level.moveCamera(100);
        level.displayer->GenerateTerrain(100);
    }
    std::size_t pieces = 0;
    for (auto _ : state) {
        // Moving by the same 100 units each time gives every pass an equal stretch of new ground.
        level.moveCamera(100);
        level.displayer->GenerateTerrain(100);
        pieces += level.displayer->TerrainManager->Pool.TerrainPieces.size();
        level.engine->flushDestroyed();
    }
    // The sum is divided by the iterations: 120 pieces over 10 passes report as 12.
    state.counters["live_pieces"] =
        benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
}

// A placement pass over an edge of `range(0)` units once every rule has walked it: the cost of
// every later pass over the live edge (about 250 units in the walk).
void placementPass(benchmark::State& state) {
    Level level;
    Karnwell::TerrainManager& tm = *level.displayer->TerrainManager;
    tm.Generate(static_cast<float>(state.range(0)) - 20);
    // The first placement does the real work and is left untimed; the loop repeats it on an edge
    // that no longer changes.
    level.displayer->PrefabManager->PlacePrefabs(tm);
    for (auto _ : state) level.displayer->PrefabManager->PlacePrefabs(tm);
    // The fit is made against the number of vertices, not the length in units, since the vertices
    // are what a pass walks.
    state.SetComplexityN(static_cast<benchmark::IterationCount>(tm.AllFrontTopVerticies->size()));
    state.counters["edge_vertices"] = static_cast<double>(tm.AllFrontTopVerticies->size());
}

BENCHMARK(terrainWalk)->Name("Terrain/Walk10000")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(generationPass)->Name("Terrain/GenerationPass100")->Unit(benchmark::kMicrosecond);
// Each length doubles the one before, which gives the linear fit five well-spread points.
BENCHMARK(placementPass)
    ->Name("Terrain/PlacementPass")
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tolvaro

/*
 * Times drawing alone: frame() calls the renderer on a scene that stands still, and no engine
 * frame runs. RenderBench fills the scene with a camera, sprites and labels, then renders once so
 * that first-time work is done before timing starts. The empty scene gives the fixed cost of a
 * frame, the full one adds the cost of sprites and labels, and the last benchmark adds that of
 * labels whose text keeps changing.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/application.hpp"
#include "app/game_components.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/resources/resource_store.hpp"

namespace tolvaro {
namespace {

// The path carries the size but not the tint, so two patterns of one size would share a path; the
// three used here differ in size.
TextureRef pattern(int size, std::uint8_t tint) {
    auto t = std::make_shared<Texture>();
    t->path = "bench/pattern" + std::to_string(size);
    t->image.width = t->image.height = size;
    t->image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Rows follow one another, four bytes a pixel: at size 20, x 3 and y 2 start at byte
            // (2 * 20 + 3) * 4 = 172.
            std::uint8_t* p = &t->image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            p[0] = edge ? 24 : tint, p[1] = static_cast<std::uint8_t>(x * 7), p[2] = 90;
            p[3] = ((x + y) % 7 == 0) ? 0 : 255;  // some holes, as sprites have
        }
    return t;
}

// A headless renderer over a scene of `sprites` sprites and `labels` text labels spread over
// the game camera's view.
struct RenderBench {
    RenderBench(int sprites, int labels) : resources(Application::assetRoots(Options{}), log) {
        log.setEchoToStderr(false);
        registerGameComponents(registry);
        engine = std::make_unique<Engine>(registry, log, resources);
        Scene& scene = engine->scene();
        GameObject& cam = scene.createObject("Main Camera");
        cam.setPosition({0, 0, -10});
        cam.addComponent<Camera>();
        const TextureRef textures[] = {pattern(20, 200), pattern(24, 120), pattern(32, 60)};
        for (int i = 0; i < sprites; ++i) {
            GameObject& o = scene.createObject("sprite" + std::to_string(i));
            // Fifteen columns, so 150 sprites fill ten rows, from x -10 to 9.6 and y -5 to 4.9.
            // Sprite 37 is in column 7 of row 2: x -0.2, y -2.8, z 1.
            o.setPosition({-10.0f + static_cast<float>(i % 15) * 1.4f,
                           -5.0f + static_cast<float>(i / 15) * 1.1f, static_cast<float>(i % 3)});
            // One sprite in ten is turned, each by a different angle, so that rotated drawing is
            // measured too.
            if (i % 10 == 0) o.setRotation(Quat::eulerZ(static_cast<float>(i)));
            // Depth and texture both follow i % 3, so the sprites at one depth all share one
            // texture.
            o.addComponent<SpriteRenderer>()->texture = textures[i % 3];
        }
        for (int i = 0; i < labels; ++i) {
            GameObject& o = scene.createObject("label" + std::to_string(i));
            // Five columns: 20 labels fill four rows, from x -8 to 8 and y -4 to 3.5.
            o.setPosition({-8.0f + static_cast<float>(i % 5) * 4,
                           -4.0f + static_cast<float>(i / 5) * 2.5f, 0});
            auto* label = o.addComponent<TextLabel>();
            // Each label has a text of its own, from 1000 up in steps of 37, so no two could share
            // a picture.
            label->text = "SCORE " + std::to_string(1000 + i * 37);
            label->size = i % 2 ? 0.3f : 0.6f;
        }
        renderer = Renderer::createHeadless(log);
        renderer->render(scene, engine->clock());  // uploads and text pictures made once
    }
    void frame() { renderer->render(engine->scene(), engine->clock()); }

    // The renderer and the engine come last, so they are destroyed before the log, registry and
    // resources they were built with.
    Log log;
    ComponentRegistry registry;
    ResourceStore resources;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
};

void BM_RenderEmptyFrame(benchmark::State& state) {
    RenderBench b(0, 0);
    for (auto _ : state) b.frame();
}
BENCHMARK(BM_RenderEmptyFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Render150SpritesAnd20Labels(benchmark::State& state) {
    RenderBench b(150, 20);
    for (auto _ : state) b.frame();
}
BENCHMARK(BM_Render150SpritesAnd20Labels)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The score changes every frame: its label's picture is made again each time.
void BM_Render150SpritesAnd20ChangingLabels(benchmark::State& state) {
    RenderBench b(150, 20);
    // Gathered once, outside the timing; the pointers stay good because nothing adds or removes
    // objects during the loop.
    std::vector<TextLabel*> labels;
    b.engine->scene().visitActive([&](GameObject& o) {
        if (auto* l = o.getComponent<TextLabel>()) labels.push_back(l);
        return true;
    });
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // No text comes twice: frame 1 shows 20 to 39, frame 2 shows 40 to 59. A picture kept from
        // an earlier frame can therefore never be reused.
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->text = "SCORE " + std::to_string(frame * 20 + static_cast<int>(i));
        b.frame();
    }
}
BENCHMARK(BM_Render150SpritesAnd20ChangingLabels)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tolvaro

#include "app/windowed_loop.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/application.hpp"
#include "app/quit_signal.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/render/pixel_layout.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_input_source.hpp"
#include "platform/render/window.hpp"
#include "platform/resources/resource_store.hpp"
#include "platform/services/json_state_file.hpp"
#include "platform/services/sdl_clipboard.hpp"
#include "platform/services/service_screens.hpp"
#include "platform/services/services.hpp"

namespace tolvaro {

namespace {

constexpr double kFramePeriod = 1.0 / 60.0;
// A frame longer than this (a stall, a dragged window) counts as this long.
constexpr double kMaxFrameTime = 0.1;
// Frames this short, this many in a row, mean presents do not wait for the display after all.
constexpr double kQuickFrame = 0.008;
constexpr int kQuickFramesToDistrust = 30;
// Out of sight the loop only looks for events this often.
constexpr int kOutOfSightWaitMs = 100;

// Where the window was left, kept in the state folder between sessions.
std::string placementFile() {
    return resolveStateFolder() + "/window.json";
}

WindowPlacement loadPlacement(Log& log) {
    const nlohmann::json saved = JsonStateFile(placementFile(), log).load();
    WindowPlacement p;
    if (saved.value("width", 0) > 0 && saved.value("height", 0) > 0) {
        p.width = saved.value("width", 0);
        p.height = saved.value("height", 0);
        p.fullscreen = saved.value("fullscreen", false);
    }
    return p;
}

void savePlacement(const WindowPlacement& p, Log& log) {
    std::error_code ec;
    std::filesystem::create_directories(resolveStateFolder(), ec);
    JsonStateFile(placementFile(), log)
        .save({{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}});
}

}  // namespace

int runWindowed(Application& app) {
    Engine& engine = app.engine();
    const Options& options = app.options();
    std::unique_ptr<Window> window = Window::open(app.log(), loadPlacement(app.log()));
    std::unique_ptr<Renderer> renderer =
        window ? Renderer::createForWindow(*window, app.log()) : nullptr;
    if (!renderer) {
        window.reset();
        app.openSessionLog("none");
        app.log().info("No display to open a window on: --headless runs the game without one.");
        return 1;
    }
    if (!app.openSessionLog(renderer->name())) return 2;
    window->keepMinimumSize();
    // The desktop shows the game's own icon for its window.
    if (TextureRef icon = engine.context().resources().texture("icons/window"))
        window->setIcon(icon->image);
    SdlInputSource input(*window);
    // Shares go to the clipboard while there is a window to own it.
    app.services().share().setClipboard(std::make_unique<SdlClipboard>());
    engine.setRenderer(renderer.get());
    engine.setInputSource(&input);
    // The services' screens drawn in the game; escape closes the one on top.
    ServiceScreens screens = ServiceScreens::install(app.services(), engine.context());
    engine.setBackHandler([&screens] { return screens.closeTop(); });
    if (options.screenshotFile)
        renderer->setScreenshot(*options.screenshotFile, options.screenshotFrame);

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    auto secondsSinceStart = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    };
    double previous = 0;
    double deadline = 0;
    bool paceByClock = !renderer->vsync();
    int quickFrames = 0;
    bool toldSavesFail = false;
    while (!engine.quitRequested()) {
        if (options.frames && engine.clock().frameCount >= *options.frames) break;
        // Minimised or hidden, nothing is seen and nothing moves: wait for the window to come
        // back. The event that hid it pauses a run when the frames go on.
        if (window->outOfSight()) {
            SDL_WaitEventTimeout(nullptr, kOutOfSightWaitMs);
            SDL_PumpEvents();
            if (SDL_HasEvent(SDL_QUIT) || QuitSignal::received()) engine.context().quit();
            if (!window->outOfSight()) previous = secondsSinceStart();
            continue;
        }
        window->notePlacement();
        // Once, as the browser does: the game plays on, but the player should know.
        if (!toldSavesFail && app.prefs().saveFailing()) {
            screens.showMessage("Progress is not being saved: its folder cannot be written.");
            toldSavesFail = true;
        }
        // The game reads the screen's size in pixels (the camera's aspect, say).
        const WindowGeometry g = window->geometry();
        engine.clock().screenWidth = g.pixelWidth;
        engine.clock().screenHeight = g.pixelHeight;
        // The picture's size, as the renderer will draw it: the game lays out against it.
        const PixelLayout layout = PixelLayout::forOutput(g.pixelWidth, g.pixelHeight);
        app.setView(layout.targetWidth, layout.targetHeight);

        const double now = secondsSinceStart();
        const double frameTime = engine.clock().frameCount == 0
                                     ? kFramePeriod
                                     : std::clamp(now - previous, 0.0, kMaxFrameTime);
        previous = now;
        engine.setRealTime(now);
        // The application's steps feed the input script's events and the audio.
        app.advance(frameTime);

        if (!paceByClock) {
            quickFrames = frameTime < kQuickFrame ? quickFrames + 1 : 0;
            paceByClock = quickFrames >= kQuickFramesToDistrust;
            deadline = secondsSinceStart();
        } else {
            // Sleep to the next 1/60 s mark; after a long stall start counting afresh.
            deadline += kFramePeriod;
            const double after = secondsSinceStart();
            if (after - deadline > kMaxFrameTime) deadline = after;
            if (deadline > after) SDL_Delay(static_cast<Uint32>((deadline - after) * 1000.0));
        }
    }
    savePlacement(window->placement(), app.log());
    engine.setBackHandler(nullptr);
    engine.setRenderer(nullptr);
    engine.setInputSource(nullptr);
    app.services().share().setClipboard(nullptr);
    app.services().share().setNotice(nullptr);
    return 0;
}

}  // namespace tolvaro

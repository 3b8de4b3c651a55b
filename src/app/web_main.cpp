// The browser version's entry point, built instead of main.cpp and windowed_loop.cpp. The page
// owns the loop, so main sets everything up, hands the frames to WebMainLoop and returns; the
// game lives on in the page until the tab closes.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/json_value.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_input_source.hpp"
#include "platform/render/web_main_loop.hpp"
#include "platform/render/window.hpp"
#include "platform/services/service_screens.hpp"
#include "platform/services/services.hpp"
#include "platform/services/web_share_sheet.hpp"

// JavaScript inside: clang-format would split its === operators.
// clang-format off
// Tells the page the game is drawing, so it can drop its loading screen.
EM_JS(void, tolvaro_page_ready, (), {
    if (typeof Module.tolvaroReady == "function") Module.tolvaroReady();
});

// Tells the page why the game could not start.
EM_JS(void, tolvaro_page_failed, (const char* reason), {
    if (typeof Module.tolvaroFailed == "function") Module.tolvaroFailed(UTF8ToString(reason));
});
// clang-format on

namespace tolvaro {

namespace {

// A frame longer than this (a hidden tab, a stall) counts as this long, as on the desktop.
constexpr double kMaxFrameTime = 0.1;
constexpr double kFramePeriod = 1.0 / 60.0;

/// Everything the page's frames use; made once and kept while the page is open.
struct WebGame {
    std::unique_ptr<Application> app;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlInputSource> input;
    std::optional<ServiceScreens> screens;
    double started = -1;
    double previous = 0;
    std::string answer;
};

WebGame* game = nullptr;

/// The page's parameters as command-line arguments: `?seed=3&bot` is `--seed 3 --bot`. Only
/// the ones that make sense in a page are taken; `timer` belongs to the loop.
std::vector<std::string> argumentsFromPage() {
    static const std::vector<std::string> kTaken = {"scene", "seed", "bot", "watch", "watch-all"};
    std::vector<std::string> args;
    for (const auto& [name, value] : WebMainLoop::pageParameters()) {
        if (std::find(kTaken.begin(), kTaken.end(), name) == kTaken.end()) continue;
        args.push_back("--" + name);
        if (!value.empty()) args.push_back(value);
    }
    return args;
}

void frame(double now) {
    Engine& engine = game->app->engine();
    if (engine.quitRequested()) return;
    // The canvas follows the page's size; the game reads it in pixels (the camera's aspect).
    const WindowGeometry g = game->window->geometry();
    engine.clock().screenWidth = g.pixelWidth;
    engine.clock().screenHeight = g.pixelHeight;
    if (game->started < 0) {
        game->started = now;
        game->previous = now;
    }
    const double sinceStart = now - game->started;
    const double frameTime = engine.clock().frameCount == 0
                                 ? kFramePeriod
                                 : std::clamp(sinceStart - game->previous, 0.0, kMaxFrameTime);
    game->previous = sinceStart;
    engine.setRealTime(sinceStart);
    game->app->advance(frameTime);
    if (engine.clock().frameCount == 1) tolvaro_page_ready();
}

GameObject* findObject(const char* name) {
    return game && name ? game->app->engine().scene().find(name) : nullptr;
}

}  // namespace

}  // namespace tolvaro

/// For the page's tests: the state dump as JSON text (what --dump writes).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tolvaro_state_json() {
    using tolvaro::game;
    if (!game) return "null";
    game->answer = tolvaro::valueToJson(game->app->dump()).dump();
    return game->answer.c_str();
}

/// For the page's tests: where an object of the scene is on the page, in CSS pixels from the
/// canvas' top left, as JSON ({"found": false} when the scene has no such active object).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tolvaro_page_point(const char* name) {
    using namespace tolvaro;
    nlohmann::json out = {{"found", false}};
    GameObject* object = findObject(name);
    const Camera* camera = object ? Camera::main(game->app->engine().scene()) : nullptr;
    if (camera) {
        const Vec3 v = camera->worldToViewportPoint(object->position());
        const PixelLayout& l = game->renderer->layout();
        const WindowGeometry g = game->window->geometry();
        const double toCss = g.pixelWidth > 0 ? static_cast<double>(g.width) / g.pixelWidth : 1.0;
        out = {{"found", true},
               {"x", (l.drawX + v.x * l.drawWidth) * toCss},
               {"y", (l.drawY + (1.0 - v.y) * l.drawHeight) * toCss}};
    }
    game->answer = out.dump();
    return game->answer.c_str();
}

int main() {
    using namespace tolvaro;
    Options options;
    try {
        options = Options::parse(argumentsFromPage());
    } catch (const UsageError& e) {
        std::fprintf(stderr, "tolvaro: page parameters ignored: %s\n", e.what());
    }
    game = new WebGame();
    game->app = std::make_unique<Application>(std::move(options));
    if (game->app->setup() != 0) {
        tolvaro_page_failed("the game could not start: see the browser's console");
        return 1;
    }
    game->window = Window::open(game->app->log());
    game->renderer =
        game->window ? Renderer::createForWindow(*game->window, game->app->log()) : nullptr;
    if (!game->renderer) {
        tolvaro_page_failed("this browser cannot draw the game (WebGL is off?)");
        return 1;
    }
    game->input = std::make_unique<SdlInputSource>(*game->window);
    game->app->services().share().setClipboard(std::make_unique<WebShareSheet>());
    Engine& engine = game->app->engine();
    engine.setRenderer(game->renderer.get());
    engine.setInputSource(game->input.get());
    // The services' screens drawn in the game, as in the desktop's window; escape closes the
    // one on top. A page cannot quit (leaving it is the browser's business), so escape with no
    // screen open does nothing rather than stop the game in an open tab.
    game->screens = ServiceScreens::install(game->app->services(), engine.context());
    engine.setBackHandler([] {
        game->screens->closeTop();
        return true;
    });
    WebMainLoop::start(&frame);
    return 0;
}

// The browser version's entry point, built instead of main.cpp and windowed_loop.cpp. The page
// owns the loop, so main sets everything up, hands the frames to WebMainLoop and returns; the
// game lives on in the page until the tab closes.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/json_value.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/resources/resource_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/pixel_layout.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_input_source.hpp"
#include "platform/render/web_main_loop.hpp"
#include "platform/render/window.hpp"
#include "platform/services/service_screens.hpp"
#include "platform/services/services.hpp"
#include "platform/services/web_share_sheet.hpp"
#include "state/general.hpp"
#include "state/scene_names.hpp"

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

// The canvas width in pixels the page chose for the screen (the height is always 288).
EM_JS(int, tolvaro_page_canvas_width, (), {
    return typeof Module.tolvaroCanvasWidth == "function" ? Module.tolvaroCanvasWidth() : 512;
});

// Tells the page whether a run is on (it keeps the screen awake meanwhile).
EM_JS(void, tolvaro_page_run_changed, (int on), {
    if (typeof Module.tolvaroRunChanged == "function") Module.tolvaroRunChanged(on != 0);
});

// A line of the game's log in the browser's console, at its level.
EM_JS(void, tolvaro_console_line, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level == 2) console.error(line);
    else if (level == 1) console.warn(line);
    else console.log(line);
});
// clang-format on

namespace tolvaro {

namespace {

// A frame longer than this (a hidden tab, a stall) counts as this long, as on the desktop.
constexpr double kMaxFrameTime = 0.1;
constexpr double kFramePeriod = 1.0 / 60.0;
// Where the page puts the site's settings.json before the game starts.
constexpr const char* kSiteSettings = "/game/settings.json";

/// Everything the page's frames use; made once and kept while the page is open.
struct WebGame {
    std::unique_ptr<Application> app;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlInputSource> input;
    std::optional<ServiceScreens> screens;
    double started = -1;
    double previous = 0;
    /// Seconds the page held the frames (the phone upright), left out of the game's time.
    double heldSeconds = 0;
    double heldAt = -1;
    bool runOn = false;
    std::string answer;
};

WebGame* game = nullptr;

/// The page's parameters as command-line arguments: `?seed=3&bot` is `--seed 3 --bot`. Only
/// the ones that make sense in a page are taken; `timer` belongs to the loop.
std::vector<std::string> argumentsFromPage() {
    static const std::vector<std::string> kTaken = {"scene",     "seed",  "bot",  "watch",
                                                    "watch-all", "daily", "date", "run"};
    std::vector<std::string> args;
    for (const auto& [name, value] : WebMainLoop::pageParameters()) {
        if (std::find(kTaken.begin(), kTaken.end(), name) == kTaken.end()) continue;
        // `?run=CODE` watches a shared run, as --watch-run does.
        args.push_back(name == "run" ? "--watch-run" : "--" + name);
        if (!value.empty()) args.push_back(value);
    }
    // The site's own settings (its banner and offer-wall servers, say), laid over the game's.
    if (std::FILE* site = std::fopen(kSiteSettings, "rb")) {
        std::fclose(site);
        args.insert(args.begin(), {"--config", kSiteSettings});
    }
    return args;
}

double pageNow() {
    return emscripten_get_now() / 1000.0;
}

/// A run is being played, not paused: the screen should stay awake.
bool runIsOn(Engine& engine) {
    return engine.scene().name() == SceneNames::Main && !General::HoldToStart &&
           !General::GameOver && !engine.paused();
}

void frame(double now) {
    Engine& engine = game->app->engine();
    if (engine.quitRequested()) return;
    // The canvas is exactly the pixel target, in the width the page chose for the screen; the
    // page blows it up by a whole number.
    const int width = std::clamp(tolvaro_page_canvas_width(), PixelLayout::kNarrowestTargetWidth,
                                 PixelLayout::kWidestTargetWidth);
    WindowGeometry g = game->window->geometry();
    if (g.width != width || g.height != PixelLayout::kTargetHeight) {
        game->window->setSize(width, PixelLayout::kTargetHeight);
        g = game->window->geometry();
    }
    // Held by the page under its "turn your phone" screen: nothing to see, nothing moves.
    if (game->heldAt >= 0) return;
    engine.clock().screenWidth = g.pixelWidth;
    engine.clock().screenHeight = g.pixelHeight;
    if (game->started < 0) {
        game->started = now;
        game->previous = 0;
    }
    const double sinceStart = now - game->started - game->heldSeconds;
    const double frameTime = engine.clock().frameCount == 0
                                 ? kFramePeriod
                                 : std::clamp(sinceStart - game->previous, 0.0, kMaxFrameTime);
    game->previous = sinceStart;
    engine.setRealTime(sinceStart);
    game->app->advance(frameTime);
    if (engine.clock().frameCount == 1) tolvaro_page_ready();
    // The sounds not heard yet are decoded one a frame once the game is on screen (each would
    // be decoded when first played anyway).
    if (engine.clock().frameCount > 1) engine.context().resources().decodeOnePending();
    if (const bool on = runIsOn(engine); on != game->runOn) {
        game->runOn = on;
        tolvaro_page_run_changed(on ? 1 : 0);
    }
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

/// For the page's tests: where an object of the scene is drawn, as fractions of the canvas
/// from its top left, as JSON ({"found": false} when the scene has no such active object).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tolvaro_page_point(const char* name) {
    using namespace tolvaro;
    nlohmann::json out = {{"found", false}};
    GameObject* object = findObject(name);
    const Camera* camera = object ? Camera::main(game->app->engine().scene()) : nullptr;
    const PixelLayout& l = game ? game->renderer->layout() : PixelLayout{};
    if (camera && l.outputWidth > 0 && l.outputHeight > 0) {
        const Vec3 v = camera->worldToViewportPoint(object->position());
        out = {{"found", true},
               {"x", (l.drawX + v.x * l.drawWidth) / l.outputWidth},
               {"y", (l.drawY + (1.0 - v.y) * l.drawHeight) / l.outputHeight}};
    }
    game->answer = out.dump();
    return game->answer.c_str();
}

/// A finger (or the mouse) pressed or let go anywhere on the page, at the nearest point of the
/// picture, as fractions of the canvas: the game hears it as a touch of the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void tolvaro_page_press(int down, int id, double x, double y) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = static_cast<float>(std::clamp(x, 0.0, 1.0));
    e.tfinger.y = static_cast<float>(std::clamp(y, 0.0, 1.0));
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    SDL_PushEvent(&e);
}

/// The page is hidden, or the phone is held upright: a run pauses as its pause button pauses
/// it, with the pause panel waiting for the player. A press held meanwhile ends here: its
/// release will not come.
extern "C" EMSCRIPTEN_KEEPALIVE void tolvaro_page_suspend() {
    using namespace tolvaro;
    if (!game) return;
    std::vector<InputEvent> released;
    game->input->releaseAll(released);
    Engine& engine = game->app->engine();
    for (const InputEvent& e : released) engine.inject(e);
    engine.inject({InputEvent::Type::Suspend, {}, {}});
}

/// The page holds the frames while its "turn your phone" screen covers the picture, and lets
/// them go when the phone is turned back; the hold is left out of the game's time.
extern "C" EMSCRIPTEN_KEEPALIVE void tolvaro_page_hold(int held) {
    using namespace tolvaro;
    if (!game || (held != 0) == (game->heldAt >= 0)) return;
    if (held) {
        game->heldAt = pageNow();
    } else {
        game->heldSeconds += pageNow() - game->heldAt;
        game->heldAt = -1;
        // What the browser queued meanwhile (keys, stray touches) belongs to the hold.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

/// For the page: whether the game stands still, by its own pause or the page's hold.
extern "C" EMSCRIPTEN_KEEPALIVE int tolvaro_page_paused() {
    using namespace tolvaro;
    return game && (game->heldAt >= 0 || game->app->engine().paused()) ? 1 : 0;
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
    Log& log = game->app->log();
    log.setEchoToStderr(false);
    log.addSink([](LogLevel level, const std::string& line) {
        tolvaro_console_line(static_cast<int>(level), Log::format(level, line).c_str());
    });
    if (game->app->setup() != 0) {
        const std::string& refusal = game->app->refusal();
        tolvaro_page_failed(refusal.empty() ? "the game could not start: see the browser's console"
                                            : refusal.c_str());
        return 1;
    }
    // A run shared from the page is watched on the page: its own address, ?run=CODE.
    if (game->app->config().string("runs.watchPage").empty())
        game->app->config().set("runs.watchPage", Value(WebMainLoop::pageAddress()));
    game->window = Window::openFixed(game->app->log(), tolvaro_page_canvas_width(),
                                     PixelLayout::kTargetHeight);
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

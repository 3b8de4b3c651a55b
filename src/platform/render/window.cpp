/*
 * Opens and closes the SDL window and answers for its size, pixels, full screen state and icon.
 * Both ways of opening first start SDL's video and game controller subsystems, then hand the
 * created SDL window to a Window object. SDL counts these starts, so each successful one is
 * matched by one quit, either on a failure path or in the destructor. The windowed size is stored
 * apart from the live one, so placement() can still report it during full screen.
 */
#include "platform/render/window.hpp"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "platform/core/log.hpp"

namespace tolvaro {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

bool drawsNowhere(const char* driver) {
    return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

Vec2 WindowGeometry::toPixels(Vec2 point) const {
    // A window 1280 wide drawn on 2560 pixels gives a factor of 2, so x = 100 becomes 200. A size
    // of zero gives 1 instead of a division by zero.
    const float sx = width > 0 ? static_cast<float>(pixelWidth) / width : 1.0f;
    const float sy = height > 0 ? static_cast<float>(pixelHeight) / height : 1.0f;
    return {point.x * sx, point.y * sy};
}

bool Window::startVideo(Log& log) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log.info(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    // Without a display SDL may fall back to a driver that draws nowhere; only take one of
    // those when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && drawsNowhere(driver) && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        log.info(std::string("cannot open a window: only the '") + driver + "' video driver works");
        // Undone here because no Window will exist whose destructor could do it.
        SDL_QuitSubSystem(kSubsystems);
        return false;
    }
    return true;
}

std::unique_ptr<Window> Window::create(Log& log, int width, int height, std::uint32_t flags) {
    SDL_Window* w = SDL_CreateWindow("Tolvaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags | SDL_WINDOW_SHOWN);
    if (!w) {
        log.info(std::string("cannot open a window: ") + SDL_GetError());
        // Balances the start made by startVideo(), which must have succeeded before this method is
        // called.
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(w));
}

std::unique_ptr<Window> Window::open(Log& log, const WindowPlacement& last) {
    if (!startVideo(log)) return nullptr;
    int width = kDefaultWidth, height = kDefaultHeight;
    SDL_Rect usable{0, 0, 0, 0};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0;
    // A default placement has zero sizes and fails the minimum, so it takes the path below. With
    // unknown desktop bounds only the minimum is checked.
    const bool fits = last.width >= kMinWidth && last.height >= kMinHeight &&
                      (!known || (last.width <= usable.w && last.height <= usable.h));
    if (fits) {
        width = last.width;
        height = last.height;
    } else if (known) {
        // The largest whole multiple of the 288-pixel view that fits the desktop comfortably, so
        // a new window opens without bars.
        int scale = 1;
        // A usable area of 1920 x 1040 allows 1728 x 936: scale 3 (1536 x 864) fits, scale 4 would
        // need 1152 rows.
        while ((scale + 1) * 288 <= usable.h * 9 / 10 && (scale + 1) * 512 <= usable.w * 9 / 10)
            ++scale;
        // Scale 2 is only 576 high, so on such a desktop the default size stays.
        if (scale * 288 > height) {
            width = scale * 512;
            height = scale * 288;
        }
    }
    std::uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (last.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto window = create(log, width, height, flags);
    if (!window) return nullptr;
    window->keepMinimumSize();
    // Taken from the request, since notePlacement() skips a window that starts in full screen and
    // placement() would otherwise report zero.
    window->windowedWidth_ = width;
    window->windowedHeight_ = height;
    return window;
}

void Window::notePlacement() {
    // In full screen the live size is the desktop's and would overwrite the size to return to.
    if (isFullscreen() || outOfSight()) return;
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
}

WindowPlacement Window::placement() const {
    return {windowedWidth_, windowedHeight_, isFullscreen()};
}

void Window::keepMinimumSize() {
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
}

bool Window::outOfSight() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

std::unique_ptr<Window> Window::openFixed(Log& log, int width, int height) {
    if (!startVideo(log)) return nullptr;
    // No flags means neither resizable nor high-DPI.
    return create(log, width, height, 0);
}

Window::~Window() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

void Window::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::setSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

bool Window::isFullscreen() const {
    // SDL's desktop full screen flag includes the plain full screen bit, so either kind counts.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowGeometry Window::geometry() const {
    WindowGeometry g;
    SDL_GetWindowSize(window_, &g.width, &g.height);
    // Starting values, which stand if the query below writes nothing.
    g.pixelWidth = g.width;
    g.pixelHeight = g.height;
    // What the renderer draws on is the truth; without one, the window's pixel size.
    if (SDL_Renderer* r = SDL_GetRenderer(window_)) {
        SDL_GetRendererOutputSize(r, &g.pixelWidth, &g.pixelHeight);
    } else {
        SDL_GetWindowSizeInPixels(window_, &g.pixelWidth, &g.pixelHeight);
    }
    return g;
}

bool Window::offscreenDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && drawsNowhere(driver);
}

void Window::setIcon(const Image& icon) {
    if (icon.empty()) return;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace tolvaro

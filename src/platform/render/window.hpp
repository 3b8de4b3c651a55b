#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/math.hpp"
#include "platform/render/image.hpp"

struct SDL_Window;

namespace tolvaro {

class Log;

/// Sizes of the window in its own coordinates (what mouse events report) and in drawable
/// pixels (more of them on high-DPI screens).
struct WindowGeometry {
    int width = 1280;
    int height = 720;
    int pixelWidth = 1280;
    int pixelHeight = 720;

    /// A window point in drawable pixels.
    Vec2 toPixels(Vec2 point) const;
};

/// The game's resizable, high-DPI aware window titled "Tolvaro".
class Window final {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    /// Opens the window; nullptr, with the reason in the log, when there is no display.
    static std::unique_ptr<Window> open(Log& log, int width = kDefaultWidth,
                                        int height = kDefaultHeight);
    /// A window of exactly `width` x `height` pixels that the program alone sizes (setSize),
    /// without the display's high-DPI scaling: the browser's canvas, which the page shows.
    static std::unique_ptr<Window> openFixed(Log& log, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    /// Between a window and the desktop's full screen.
    void toggleFullscreen();
    /// Sets the size in window coordinates.
    void setSize(int width, int height);
    bool isFullscreen() const;
    WindowGeometry geometry() const;
    /// The video driver draws nowhere (dummy, offscreen): only the software renderer fits.
    bool offscreenDriver() const;
    /// The picture the desktop shows for the window (title bar, task bar, switcher).
    void setIcon(const Image& icon);

  private:
    explicit Window(SDL_Window* window) : window_(window) {}
    static bool startVideo(Log& log);
    static std::unique_ptr<Window> create(Log& log, int width, int height, std::uint32_t flags);

    SDL_Window* window_;
};

}  // namespace tolvaro

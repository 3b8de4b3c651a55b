#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/math.hpp"
#include "platform/resources/image.hpp"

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

/// Where a window was left: its size as a window (also while it was full screen) and whether it
/// was full screen. A zero size is none.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

/// The game's resizable, high-DPI aware window titled "Tolvaro".
class Window final {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    /// Smaller than this the picture would be shrunk below one pixel a texel and its text
    /// would stop being readable.
    static constexpr int kMinWidth = 384;
    static constexpr int kMinHeight = 288;

    /// Opens the window, as it was left when `last` is given (a size that no longer fits the
    /// desktop is not taken); nullptr, with the reason in the log, when there is no display.
    static std::unique_ptr<Window> open(Log& log, const WindowPlacement& last = {});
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
    /// Notes the size while the window is not full screen (once a frame), for placement().
    void notePlacement();
    WindowPlacement placement() const;
    /// Minimised or hidden: nothing of it is seen.
    bool outOfSight() const;
    /// Tells the desktop again that the window may not be made smaller than kMinWidth x
    /// kMinHeight: making a renderer for it may make the window anew, and the new one forgets.
    void keepMinimumSize();

  private:
    explicit Window(SDL_Window* window) : window_(window) {}
    static bool startVideo(Log& log);
    static std::unique_ptr<Window> create(Log& log, int width, int height, std::uint32_t flags);

    SDL_Window* window_;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
};

}  // namespace tolvaro

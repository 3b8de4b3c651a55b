#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvaro {

/// The browser owns the loop: the game's frames run from the page's animation frames, in step
/// with the display, or from a 60 Hz timer when the page is opened with `?timer=1` (headless
/// browsers under test fire animation frames rarely, timers reliably).
class WebMainLoop final {
  public:
    /// Called once a frame with the seconds since the page started.
    using Frame = std::function<void(double nowSeconds)>;

    /// Starts the frames and returns at once; they go on after main returns, until the tab
    /// closes. Only the first call counts.
    static void start(Frame frame);
    /// The page was opened with `?timer=1`.
    static bool timerRequested();
    /// A parameter of the page's address (`?name=value`), decoded; nullopt when absent.
    static std::optional<std::string> pageParameter(const std::string& name);
    /// Every parameter of the page's address as (name, value), in order; names may repeat.
    static std::vector<std::pair<std::string, std::string>> pageParameters();
    /// The page's own address without its parameters ("https://host/path/").
    static std::string pageAddress();
};

}  // namespace tolvaro

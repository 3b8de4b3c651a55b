#pragma once

#include <memory>
#include <string>
#include <utility>

namespace tolvaro {

class Context;
class DrawnNotice;
class ServiceOverlay;
class Services;

/// Puts the drawn service screens in the game in place of the headless ones: the video card
/// and the rate dialog of the local ads and rate dialog, the leaderboard screen and the unlock
/// notice of the local game services, and the share's "copied" notice. Made once for a
/// windowed run; copies share the screens.
class ServiceScreens final {
  public:
    /// Installs the screens into `services`, drawing them into the scene of `ctx`. Parts that are
    /// not the local ones keep what they had.
    static ServiceScreens install(Services& services, Context& ctx);

    /// Closes the screen on top (for escape); false when none is open.
    bool closeTop();
    /// Whether a screen that takes the presses is open.
    bool anyOpen() const;
    /// A short line at the bottom of the view that goes away on its own.
    void showMessage(const std::string& text);

  private:
    ServiceScreens(std::shared_ptr<ServiceOverlay> overlay, std::shared_ptr<DrawnNotice> notice)
        : overlay_(std::move(overlay)), notice_(std::move(notice)) {}

    std::shared_ptr<ServiceOverlay> overlay_;
    std::shared_ptr<DrawnNotice> notice_;
};

}  // namespace tolvaro

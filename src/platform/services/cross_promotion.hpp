#pragma once

#include <functional>
#include <string>

namespace tolvaro {

/// The cross promotion pop-up that advertises the studio's other games.
class CrossPromotion {
  public:
    using ClosedCallback = std::function<void(bool imageClicked, const std::string& imageName)>;

    virtual ~CrossPromotion() = default;

    /// Shows the pop-up once it has something to show; `onClosed` runs from Services::poll when
    /// it closes, and never when there is nothing to show.
    virtual void showWhenReady(ClosedCallback onClosed) = 0;
};

}  // namespace tolvaro

#pragma once

#include <functional>

#include "platform/services/ad_service.hpp"

namespace tolvaro {

/// Puts the local ad service's full-screen video card on screen: a countdown and a close button.
/// The drawn one belongs to the renderer; the headless one answers from the settings.
class VideoCardPresenter {
  public:
    using ClosedCallback = std::function<void(bool watchedToEnd)>;

    virtual ~VideoCardPresenter() = default;

    /// Opens a card that lasts `seconds` and names `reward`; false when no card can be shown
    /// (the ad fails). `onClosed` is called once, from tick(), when the card closes.
    virtual bool open(float seconds, const AdReward& reward, ClosedCallback onClosed) = 0;
    /// Advances the countdown by `dt` seconds of game time.
    virtual void tick(float dt) = 0;
    virtual bool isOpen() const = 0;
};

}  // namespace tolvaro

#pragma once

#include <functional>

#include "platform/services/rate_prompt.hpp"

namespace tolvaro {

/// Puts the local rate dialog on screen and reports the player's choice. The drawn one belongs
/// to the renderer; the headless one answers from the settings.
class RateDialogPresenter {
  public:
    using ChoiceCallback = std::function<void(RateAnswer answer)>;

    virtual ~RateDialogPresenter() = default;

    /// `onChoice` is called once, from tick(), when the dialog closes.
    virtual void open(const RatePrompt& prompt, ChoiceCallback onChoice) = 0;
    virtual void tick(float dt) = 0;
    virtual bool isOpen() const = 0;
};

}  // namespace tolvaro

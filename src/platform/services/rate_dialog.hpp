#pragma once

#include <functional>

#include "platform/services/rate_prompt.hpp"

namespace tolvaro {

/// The "rate this game" dialog. Choosing rate opens the store page first; the answer arrives
/// from Services::poll on the main thread.
class RateDialog {
  public:
    using AnswerCallback = std::function<void(RateAnswer answer)>;

    virtual ~RateDialog() = default;

    virtual void show(const RatePrompt& prompt, AnswerCallback onAnswer) = 0;
};

}  // namespace tolvaro

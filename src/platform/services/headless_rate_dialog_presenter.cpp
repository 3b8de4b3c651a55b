/*
 * Answers a rate dialog without drawing it: opening only stores the callback, and a later tick
 * calls it with the configured choice.
 */
#include "platform/services/headless_rate_dialog_presenter.hpp"

#include <utility>

namespace tolvaro {

bool HeadlessRateDialogPresenter::parseChoice(const std::string& name, Choice& out) {
    if (name == "rate") {
        out = RateAnswer::Rate;
    } else if (name == "decline") {
        out = RateAnswer::Decline;
    } else if (name == "remind") {
        out = RateAnswer::Remind;
    } else if (name == "dismiss") {
        out = RateAnswer::Dismissed;
    } else if (name == "none") {
        out = std::nullopt;
    } else {
        // An unknown name leaves out as it was.
        return false;
    }
    return true;
}

void HeadlessRateDialogPresenter::open(const RatePrompt&, ChoiceCallback onChoice) {
    onChoice_ = std::move(onChoice);
}

void HeadlessRateDialogPresenter::tick(float) {
    // Without a choice the callback stays stored, so setChoice can still get it answered.
    if (!isOpen() || !choice_) return;
    ChoiceCallback onChoice = std::move(onChoice_);
    onChoice_ = nullptr;
    onChoice(*choice_);
}

}  // namespace tolvaro

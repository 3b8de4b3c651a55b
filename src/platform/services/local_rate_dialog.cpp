/*
 * Runs the rating prompt through a presenter and passes the player's answer back over the main
 * thread queue. A show either hands the prompt to the presenter or, if that cannot be done, is
 * answered as dismissed. The presenter must be ticked through advance while its dialog is open.
 */
#include "platform/services/local_rate_dialog.hpp"

#include "platform/core/log.hpp"
#include "platform/services/main_thread_queue.hpp"
#include "platform/services/url_opener.hpp"

namespace tolvaro {

namespace {
constexpr const char* kPrefix = "rate dialog: ";

const char* answerName(RateAnswer answer) {
    switch (answer) {
        case RateAnswer::Rate:
            return "rate";
        case RateAnswer::Decline:
            return "decline";
        case RateAnswer::Remind:
            return "remind";
        case RateAnswer::Dismissed:
            break;
    }
    return "dismissed";
}
}  // namespace

LocalRateDialog::LocalRateDialog(MainThreadQueue& queue, UrlOpener& opener, Log& log,
                                 std::unique_ptr<RateDialogPresenter> presenter)
    : queue_(queue), opener_(opener), log_(log), presenter_(std::move(presenter)) {}

void LocalRateDialog::deliver(AnswerCallback onAnswer, RateAnswer answer) {
    if (onAnswer) queue_.post([onAnswer = std::move(onAnswer), answer] { onAnswer(answer); });
}

void LocalRateDialog::show(const RatePrompt& prompt, AnswerCallback onAnswer) {
    // A refused show leaves the show count and the last prompt untouched.
    if (!presenter_ || presenter_->isOpen()) {
        log_.warning(std::string(kPrefix) + (presenter_ ? "already open" : "nothing can show it") +
                     "; answered dismissed");
        return deliver(std::move(onAnswer), RateAnswer::Dismissed);
    }
    ++shows_;
    last_ = prompt;
    log_.info(std::string(kPrefix) + "shown: " + prompt.title);
    // Copied because prompt is only a reference and the answer may come after the caller's prompt
    // is gone.
    const std::string storePage = prompt.storePageUrl;
    presenter_->open(prompt, [this, storePage, onAnswer = std::move(onAnswer)](RateAnswer answer) {
        log_.info(std::string(kPrefix) + answerName(answer));
        if (answer == RateAnswer::Rate) {
            // Without a store page the answer is still delivered as Rate; only the opening is
            // skipped.
            if (storePage.empty()) {
                log_.warning(std::string(kPrefix) + "no store page to open");
            } else {
                opener_.open(storePage);
            }
        }
        deliver(onAnswer, answer);
    });
}

void LocalRateDialog::advance(float dt) {
    if (presenter_) presenter_->tick(dt);
}

void LocalRateDialog::setPresenter(std::unique_ptr<RateDialogPresenter> presenter) {
    // Swapping now would destroy the presenter that holds the open dialog, so the current one
    // stays and the new one is discarded.
    if (isOpen()) {
        log_.warning(std::string(kPrefix) + "cannot change the presenter while the dialog is open");
        return;
    }
    presenter_ = std::move(presenter);
}

}  // namespace tolvaro

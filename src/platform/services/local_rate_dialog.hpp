#pragma once

#include <memory>

#include "platform/services/rate_dialog.hpp"
#include "platform/services/rate_dialog_presenter.hpp"

namespace tolvaro {

class Log;
class MainThreadQueue;
class UrlOpener;

/// The rate dialog drawn by the game itself. It counts its shows so tests (and the once-only
/// logic of the game) can tell whether it came up.
class LocalRateDialog final : public RateDialog {
  public:
    LocalRateDialog(MainThreadQueue& queue, UrlOpener& opener, Log& log,
                    std::unique_ptr<RateDialogPresenter> presenter);

    /// A show while the dialog is already open answers Dismissed without a second dialog.
    void show(const RatePrompt& prompt, AnswerCallback onAnswer) override;

    /// Lets the presenter take the player's choice.
    void advance(float dt);
    void setPresenter(std::unique_ptr<RateDialogPresenter> presenter);
    bool isOpen() const { return presenter_ && presenter_->isOpen(); }
    int showCount() const { return shows_; }
    const RatePrompt& lastPrompt() const { return last_; }

  private:
    void deliver(AnswerCallback onAnswer, RateAnswer answer);

    MainThreadQueue& queue_;
    UrlOpener& opener_;
    Log& log_;
    std::unique_ptr<RateDialogPresenter> presenter_;
    int shows_ = 0;
    RatePrompt last_;
};

}  // namespace tolvaro

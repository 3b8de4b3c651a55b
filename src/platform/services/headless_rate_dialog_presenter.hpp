#pragma once

#include <optional>
#include <string>

#include "platform/services/rate_dialog_presenter.hpp"

namespace tolvaro {

/// A rate dialog nobody sees: it answers on the first tick after opening as "rate.answer" says
/// ("rate", "decline", "remind", "dismiss"), or stays open for good ("none").
class HeadlessRateDialogPresenter final : public RateDialogPresenter {
  public:
    /// nullopt is "none": no answer at all.
    using Choice = std::optional<RateAnswer>;

    explicit HeadlessRateDialogPresenter(Choice choice) : choice_(choice) {}
    /// The choice a setting names; false for a name it does not know.
    static bool parseChoice(const std::string& name, Choice& out);

    void open(const RatePrompt& prompt, ChoiceCallback onChoice) override;
    void tick(float dt) override;
    bool isOpen() const override { return static_cast<bool>(onChoice_); }

    void setChoice(Choice choice) { choice_ = choice; }

  private:
    Choice choice_;
    ChoiceCallback onChoice_;
};

}  // namespace tolvaro

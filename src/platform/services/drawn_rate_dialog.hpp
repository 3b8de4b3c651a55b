#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/rate_dialog_presenter.hpp"

namespace tolvaro {

class GameObject;
class ServiceOverlay;

/// The rate dialog drawn in the game: a star, the prompt's title and message on a panel, one
/// big button to rate and two small ones to decline or be reminded. Escape or a press outside
/// the panel closes it as dismissed.
class DrawnRateDialog final : public RateDialogPresenter {
  public:
    static constexpr const char* kScreenName = "RateDialog";
    /// Characters per line of the message.
    static constexpr std::size_t kLineLength = 36;

    explicit DrawnRateDialog(std::shared_ptr<ServiceOverlay> overlay);
    ~DrawnRateDialog() override;
    DrawnRateDialog(const DrawnRateDialog&) = delete;
    DrawnRateDialog& operator=(const DrawnRateDialog&) = delete;

    void open(const RatePrompt& prompt, ChoiceCallback onChoice) override;
    void tick(float dt) override;
    bool isOpen() const override { return static_cast<bool>(onChoice_); }

    /// Closes the dialog with this answer, as its buttons do; it arrives on the next tick.
    void choose(RateAnswer answer);
    /// Breaks text into lines of at most `width` characters at spaces; a longer word is cut.
    static std::vector<std::string> wrap(const std::string& text, std::size_t width);

  private:
    void build();
    void hide();

    std::shared_ptr<ServiceOverlay> overlay_;
    std::shared_ptr<char> guard_ = std::make_shared<char>();
    std::weak_ptr<GameObject> screen_;
    RatePrompt prompt_;
    ChoiceCallback onChoice_;
    std::optional<RateAnswer> answer_;
};

}  // namespace tolvaro

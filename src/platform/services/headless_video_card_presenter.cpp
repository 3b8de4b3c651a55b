#include "platform/services/headless_video_card_presenter.hpp"

#include <utility>

namespace tolvaro {

namespace {
// Float frame times add up a hair short of whole seconds.
constexpr double kTimeSlack = 1e-6;
}  // namespace

std::optional<HeadlessVideoCardPresenter::Mode> HeadlessVideoCardPresenter::parseMode(
    const std::string& name) {
    if (name == "watch") return Mode::Watch;
    if (name == "skip") return Mode::Skip;
    if (name == "fail") return Mode::Fail;
    return std::nullopt;
}

bool HeadlessVideoCardPresenter::open(float seconds, const AdReward&, ClosedCallback onClosed) {
    if (mode_ == Mode::Fail || isOpen() || !onClosed) return false;
    left_ = seconds;
    onClosed_ = std::move(onClosed);
    return true;
}

void HeadlessVideoCardPresenter::tick(float dt) {
    if (!isOpen()) return;
    left_ -= dt;
    const bool skip = mode_ == Mode::Skip;
    if (!skip && left_ > kTimeSlack) return;
    // Cleared before the call so the callback may open the next card.
    ClosedCallback onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
    onClosed(!skip);
}

}  // namespace tolvaro

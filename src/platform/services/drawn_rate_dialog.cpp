/*
 * Builds the rating prompt as game objects on the shared overlay and carries the player's choice
 * back to the caller in two steps. Opening stores the prompt and callback and builds the screen; a
 * button, the dimmer or the overlay's own close action then records an answer and takes the screen
 * down. The callback runs from the following tick, and until then the dialog still counts as open,
 * because that is judged by the stored callback.
 */
#include "platform/services/drawn_rate_dialog.hpp"

#include <cctype>
#include <sstream>
#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/focusable.hpp"
#include "platform/services/overlay_button.hpp"
#include "platform/services/service_overlay.hpp"

namespace tolvaro {

namespace {

constexpr int kLayer = ServiceOverlay::kRateDialogLayer;
constexpr Vec2 kPanelAt{0, -6};
constexpr Vec2 kPanelSize{312, 196};
constexpr Vec2 kStarAt{0, 92};
constexpr Vec2 kTitleAt{0, 60};
constexpr Vec2 kMessageAt{0, 24};
constexpr Vec2 kRateAt{0, -30};
constexpr Vec2 kRateSize{168, 32};
// The small buttons sit 132 apart and are 124 wide, which leaves 8 between them.
constexpr Vec2 kDeclineAt{-66, -74};
constexpr Vec2 kRemindAt{66, -74};
constexpr Vec2 kSmallSize{124, 24};

std::string upper(std::string text) {
    // toupper accepts only EOF and values that fit an unsigned char, so a negative char has to be
    // cast first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        // Relies on wrap returning no empty lines: the break goes in only once there is text
        // before it.
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace

DrawnRateDialog::DrawnRateDialog(std::shared_ptr<ServiceOverlay> overlay)
    : overlay_(std::move(overlay)) {}

DrawnRateDialog::~DrawnRateDialog() {
    // The overlay was given a callback that captures this. The call is also made for a dialog that
    // never opened or has already closed, so closed has to accept both.
    overlay_->closed(this);
}

std::vector<std::string> DrawnRateDialog::wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    // With a width of 0 the cutting loop below would erase nothing and never end.
    if (width == 0) width = 1;
    std::istringstream words(text);
    std::string word, line;
    // Extraction splits at any whitespace, so line breaks in the text itself become ordinary
    // spaces.
    while (words >> word) {
        // At width 4, "abcdefghij" gives the lines "abcd" and "efgh", and "ij" stays to start the
        // next line.
        while (word.size() > width) {
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            // The 1 in the test is this space: at width 36, a line of 30 still takes a word of 5.
            line += ' ' + word;
        } else {
            lines.push_back(std::move(line));
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void DrawnRateDialog::open(const RatePrompt& prompt, ChoiceCallback onChoice) {
    prompt_ = prompt;
    onChoice_ = std::move(onChoice);
    // A leftover answer would make choose ignore the new buttons and tick answer the new prompt at
    // once.
    answer_.reset();
    build();
    overlay_->opened(this, [this] { choose(RateAnswer::Dismissed); });
}

void DrawnRateDialog::choose(RateAnswer answer) {
    // The first answer wins; later presses before the tick that delivers it change nothing.
    if (!isOpen() || answer_) return;
    answer_ = answer;
    overlay_->closed(this);
    hide();
}

void DrawnRateDialog::tick(float) {
    if (!isOpen()) return;
    if (!answer_) {
        // Something took the dialog off the screen (its root went): put it back.
        if (screen_.expired()) build();
        return;
    }
    // The callback and answer are taken out of the members before the call, so the callback can
    // open the dialog again without its new state being wiped afterwards.
    ChoiceCallback onChoice = std::move(onChoice_);
    onChoice_ = nullptr;
    const RateAnswer answer = *answer_;
    answer_.reset();
    if (onChoice) onChoice(answer);
}

void DrawnRateDialog::build() {
    ServiceOverlay& o = *overlay_;
    GameObject& screen = o.makeScreen(kScreenName);
    screen_ = screen.weak_from_this();
    o.makeDimmer(screen, kLayer).setAction(guard_, [this] { choose(RateAnswer::Dismissed); });
    o.makePanel(screen, "Panel", kPanelAt, kPanelSize, kLayer + 1);
    o.makeSprite(screen, "Star", "sprites/icon_review", kStarAt, 2, kLayer + 2);
    o.makeLabel(screen, "Title", upper(prompt_.title), kTitleAt, 2, ServiceOverlay::kYellow,
                kLayer + 2);
    o.makeLabel(screen, "Message", joinLines(wrap(prompt_.message, kLineLength)), kMessageAt, 1,
                ServiceOverlay::kCream, kLayer + 2);
    struct Choice {
        const char* name;
        // Refers to the strings in prompt_, which outlive this local table.
        const std::string& text;
        Vec2 at;
        Vec2 size;
        int textScale;
        RateAnswer answer;
    };
    const Choice choices[] = {
        {"Rate", prompt_.rateLabel, kRateAt, kRateSize, 2, RateAnswer::Rate},
        {"Decline", prompt_.declineLabel, kDeclineAt, kSmallSize, 1, RateAnswer::Decline},
        {"Remind", prompt_.remindLabel, kRemindAt, kSmallSize, 1, RateAnswer::Remind},
    };
    for (const Choice& c : choices) {
        OverlayButton& button =
            o.makeButton(screen, c.name, upper(c.text), c.at, c.size, c.textScale, kLayer + 3);
        // Copied because c refers to a table that is gone by the time the button is pressed.
        const RateAnswer answer = c.answer;
        button.setAction(guard_, [this, answer] { choose(answer); });
        // A key pressed without looking asks again later rather than leaving for the store.
        if (answer == RateAnswer::Remind)
            button.gameObject().getComponent<Focusable>()->isDefault = true;
    }
}

void DrawnRateDialog::hide() {
    // The screen may already have been destroyed elsewhere, in which case only the stale pointer
    // is dropped.
    if (auto screen = screen_.lock()) screen->scene().destroyImmediate(*screen);
    screen_.reset();
}

}  // namespace tolvaro

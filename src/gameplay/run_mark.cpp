/*
 * Chooses the label's text once in start, where a replay takes precedence over the course of the
 * day, and afterwards only blinks the replay text. The day comes from RunTracker, whose awake must
 * have run before this start.
 */
#include "gameplay/run_mark.hpp"

#include <cctype>

#include "gameplay/run_tracker.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_session.hpp"
#include "platform/render/text_label.hpp"
#include "state/calendar.hpp"

namespace tolvaro {

namespace {
// On for this many frames, then off as long.
constexpr std::int64_t kBlinkFrames = 40;
}  // namespace

void RunMark::start() {
    label_ = gameObject().getComponent<TextLabel>();
    if (!label_) return;
    Context& c = ctx();
    replay_ = c.session().replaying();
    label_->text.clear();
    if (replay_) {
        label_->color = replayColor;
        label_->text = "REPLAY";
        return;
    }
    const RunTracker* tracker = c.scene().findObjectOfType<RunTracker>();
    if (!tracker || !tracker->day()) return;
    std::string date = Calendar::shortDate(*tracker->day());
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& ch : date) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    label_->color = dailyColor;
    label_->text = "DAILY " + date;
}

void RunMark::update() {
    if (!replay_ || !label_) return;
    // Frames 0 to 39 show the text, 40 to 79 blank it: frame 45 gives 45 / 40 = 1, which is odd.
    const bool on = (ctx().session().frame() / kBlinkFrames) % 2 == 0;
    label_->text = on ? "REPLAY" : "";
}

}  // namespace tolvaro

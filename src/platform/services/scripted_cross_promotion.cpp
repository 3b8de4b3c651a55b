/*
 * Counts every request, even one that gets no answer, and posts the answer set at that moment, so
 * a later setAnswer affects only later requests.
 */
#include "platform/services/scripted_cross_promotion.hpp"

#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

void ScriptedCrossPromotion::showWhenReady(ClosedCallback onClosed) {
    ++requests_;
    if (!shows_ || !onClosed) return;
    queue_.post([onClosed = std::move(onClosed), clicked = clicked_, name = imageName_] {
        onClosed(clicked, name);
    });
}

void ScriptedCrossPromotion::setAnswer(bool imageClicked, std::string imageName) {
    clicked_ = imageClicked;
    imageName_ = std::move(imageName);
}

}  // namespace tolvaro

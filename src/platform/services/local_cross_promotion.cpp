/*
 * Stands in for a cross-promotion pop-up: when the setting allows one, it logs the showing and
 * queues an unclicked close.
 */
#include "platform/services/local_cross_promotion.hpp"

#include "platform/core/log.hpp"
#include "platform/io/config.hpp"
#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

LocalCrossPromotion::LocalCrossPromotion(const Config& config, MainThreadQueue& queue, Log& log)
    : queue_(queue), log_(log), showPopup_(config.boolean("crossPromotion.showPopup", false)) {}

void LocalCrossPromotion::showWhenReady(ClosedCallback onClosed) {
    // With pop-ups off, onClosed is dropped and never called.
    if (!showPopup_) return;
    log_.info("cross promotion: pop-up shown");
    if (onClosed) queue_.post([onClosed = std::move(onClosed)] { onClosed(false, ""); });
}

}  // namespace tolvaro

/*
 * Runs rewarded videos locally: settings decide which placements exist and how long the waits and
 * videos last, and a presenter shows the card. After initialize, advance counts up the wait that
 * isReady checks, and it also ticks the presenter, without which an open card would not close.
 * Every show ends in finish, which logs the result and posts the caller's callback to the queue
 * instead of calling it directly. The wait starts over after each video and after a card that
 * would not open.
 */
#include "platform/services/local_ad_service.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/io/config.hpp"
#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

namespace {
constexpr const char* kPrefix = "ads: ";
// Makes up for rounding in summed frame times: 3.9999995 seconds counts as a wait of 4.
constexpr double kTimeSlack = 1e-6;
constexpr double kDefaultReadyAfter = 4;
constexpr double kDefaultVideoSeconds = 5;

const char* resultName(AdResult result) {
    switch (result) {
        case AdResult::Finished:
            return "finished";
        case AdResult::Skipped:
            return "skipped";
        case AdResult::Failed:
            break;
    }
    return "failed";
}
}  // namespace

LocalAdService::LocalAdService(const Config& config, MainThreadQueue& queue, Log& log,
                               std::unique_ptr<VideoCardPresenter> presenter)
    : queue_(queue), log_(log), presenter_(std::move(presenter)) {
    available_ = config.boolean("ads.available", true);
    // A negative setting becomes 0, which makes videos ready as soon as initialize has run.
    readyAfter_ = std::max(0.0, config.number("ads.readyAfterSeconds", kDefaultReadyAfter));
    videoSeconds_ =
        static_cast<float>(std::max(0.0, config.number("ads.videoSeconds", kDefaultVideoSeconds)));
    // A list replaces the default placement altogether, so an empty one leaves no placement that
    // can be shown; a setting that is not a list counts as absent.
    if (const Value* list = config.find("ads.placements"); list && list->isArray()) {
        for (const Value& item : list->asArray()) {
            if (item.isString()) placements_.push_back(item.asString());
        }
    } else {
        placements_.push_back(kRewardedVideo);
    }
}

bool LocalAdService::knownPlacement(const std::string& placement) const {
    return std::find(placements_.begin(), placements_.end(), placement) != placements_.end();
}

void LocalAdService::initialize(const std::string& gameId) {
    // A repeated call must not restart the wait.
    if (initialized_) return;
    initialized_ = true;
    waited_ = 0;
    log_.info(std::string(kPrefix) + "initialized for " + gameId +
              (available_ ? "" : " (no videos: ads.available is false)"));
}

bool LocalAdService::isReady(const std::string& placement) const {
    return initialized_ && available_ && !showing_ && presenter_ && knownPlacement(placement) &&
           waited_ + kTimeSlack >= readyAfter_;
}

void LocalAdService::finish(AdResult result, ShowCallback onClosed) {
    log_.info(std::string(kPrefix) + "video " + resultName(result));
    if (onClosed) queue_.post([onClosed = std::move(onClosed), result] { onClosed(result); });
}

void LocalAdService::show(const std::string& placement, const AdReward& reward,
                          ShowCallback onClosed) {
    // isReady would refuse this too; testing it first gives the log the real cause.
    if (!knownPlacement(placement)) {
        log_.warning(std::string(kPrefix) + "unknown placement \"" + placement + "\"");
        return finish(AdResult::Failed, std::move(onClosed));
    }
    if (!isReady(placement)) {
        log_.warning(std::string(kPrefix) + placement + " shown while not ready");
        return finish(AdResult::Failed, std::move(onClosed));
    }
    showing_ = true;
    // Copies onClosed instead of moving it, since the branch for a refused open below still needs
    // it.
    auto closed = [this, onClosed](bool watchedToEnd) {
        showing_ = false;
        waited_ = 0;
        finish(watchedToEnd ? AdResult::Finished : AdResult::Skipped, onClosed);
    };
    if (!presenter_->open(videoSeconds_, reward, closed)) {
        showing_ = false;
        waited_ = 0;
        finish(AdResult::Failed, std::move(onClosed));
    }
}

void LocalAdService::advance(float dt) {
    // The negated comparison also catches NaN; the presenter is still ticked, with a step of 0.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    // Counted before the tick, so the frame that closes a video adds nothing to the next wait.
    if (initialized_ && !showing_) waited_ += dt;
    if (presenter_) presenter_->tick(dt);
}

void LocalAdService::setPresenter(std::unique_ptr<VideoCardPresenter> presenter) {
    // A card open on the old presenter would never close: refuse to swap mid-show.
    if (showing_) {
        log_.warning(std::string(kPrefix) + "cannot change the video card while it is open");
        return;
    }
    presenter_ = std::move(presenter);
}

}  // namespace tolvaro

/*
 * Assembles the set of services in three variants, local, scripted and replayed, and drives them
 * once per frame. Services receive a reference to the common queue, put their answers there, and
 * poll() delivers them after the timers have moved. Parts that need time add a function to
 * tickers_, which holds plain pointers to objects owned by the same Services. The bare localAds_
 * and localRateDialog_ pointers mark the parts whose presenter can be exchanged later.
 */
#include "platform/services/services.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/io/config.hpp"
#include "platform/services/headless_video_card_presenter.hpp"
#include "platform/services/local_ad_service.hpp"
#include "platform/services/local_cross_promotion.hpp"
#include "platform/services/local_device.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/local_social_network.hpp"
#include "platform/services/recording_ad_service.hpp"
#include "platform/services/replay_ad_service.hpp"
#include "platform/services/scripted_services.hpp"
#include "platform/services/system_url_opener.hpp"

namespace tolvaro {

namespace {

// An unknown name is not fatal: it is logged and the default is used, so a typo in the settings
// still gives a working video card.
HeadlessVideoCardPresenter::Mode videoMode(const Config& config, Log& log) {
    const std::string name = config.string("ads.result", "watch");
    if (auto mode = HeadlessVideoCardPresenter::parseMode(name)) return *mode;
    log.warning("ads.result \"" + name + "\" is not watch, skip or fail; using watch");
    return HeadlessVideoCardPresenter::Mode::Watch;
}

// The parser reports success through its return value and writes the answer to `choice`, which is
// used only on success.
HeadlessRateDialogPresenter::Choice rateChoice(const Config& config, Log& log) {
    const std::string name = config.string("rate.answer", "dismiss");
    HeadlessRateDialogPresenter::Choice choice;
    if (HeadlessRateDialogPresenter::parseChoice(name, choice)) return choice;
    log.warning("rate.answer \"" + name +
                "\" is not rate, decline, remind, dismiss or none; using dismiss");
    return RateAnswer::Dismissed;
}

}  // namespace

Services::~Services() {
    // Unrun answers may point at the services; drop them before any service goes.
    queue_.clear();
}

std::unique_ptr<Services> Services::createLocal(const Config& config, const std::string& dataDir,
                                                Log& log, bool headless) {
    std::unique_ptr<Services> s(new Services());
    // Both conditions must hold to launch anything: a headless run never does, whatever the
    // setting says.
    const bool launch = !headless && config.boolean("device.openUrls", true);
    auto opener = std::make_unique<SystemUrlOpener>(log, launch,
                                                    config.string("device.urlCommand", "xdg-open"));
    // The plain pointer is taken before the move. Moving a unique_ptr leaves the object where it
    // is, so the ticker's copy stays valid while urlOpener_ keeps that opener.
    SystemUrlOpener* openerPtr = opener.get();
    s->urlOpener_ = std::move(opener);
    s->tickers_.push_back([openerPtr](float) { openerPtr->reap(); });

    // The queue is passed by reference, which works because Services lives on the heap and can be
    // neither copied nor moved.
    s->gameServices_ = std::make_unique<LocalGameServices>(config, dataDir, s->queue_, log);

    auto ads = std::make_unique<LocalAdService>(
        config, s->queue_, log,
        std::make_unique<HeadlessVideoCardPresenter>(videoMode(config, log)));
    s->localAds_ = ads.get();
    s->tickers_.push_back([adsPtr = ads.get()](float dt) { adsPtr->advance(dt); });
    s->ads_ = std::move(ads);

    // The opener has to be in place already, as the dialog takes a reference to it. Tickers run in
    // the order added here: opener, ads, then rate dialog.
    auto rate = std::make_unique<LocalRateDialog>(
        s->queue_, *s->urlOpener_, log,
        std::make_unique<HeadlessRateDialogPresenter>(rateChoice(config, log)));
    s->localRateDialog_ = rate.get();
    s->tickers_.push_back([ratePtr = rate.get()](float dt) { ratePtr->advance(dt); });
    s->rateDialog_ = std::move(rate);

    s->social_ = std::make_unique<LocalSocialNetwork>(dataDir, s->queue_, log);
    s->crossPromotion_ = std::make_unique<LocalCrossPromotion>(config, s->queue_, log);
    s->device_ = std::make_unique<LocalDevice>(config, dataDir, s->queue_, log);
    // No clipboard is set here, so until one is given a share only writes its log line.
    s->share_ = std::make_unique<ShareBridge>(log);
    return s;
}

// The pointers in the result own nothing; they are good only while out.services lives and still
// holds those parts.
ScriptedServices Services::createScripted(Log& log) {
    ScriptedServices out;
    out.services.reset(new Services());
    Services& s = *out.services;

    auto opener = std::make_unique<ScriptedUrlOpener>(log);
    out.urlOpener = opener.get();
    s.urlOpener_ = std::move(opener);

    auto games = std::make_unique<ScriptedGameServices>(s.queue_);
    out.gameServices = games.get();
    s.gameServices_ = std::move(games);

    auto ads = std::make_unique<ScriptedAdService>(s.queue_);
    out.ads = ads.get();
    s.ads_ = std::move(ads);

    auto presenter = std::make_unique<HeadlessRateDialogPresenter>(std::nullopt);
    out.ratePresenter = presenter.get();
    auto rate =
        std::make_unique<LocalRateDialog>(s.queue_, *s.urlOpener_, log, std::move(presenter));
    out.rateDialog = rate.get();
    // The rate dialog is the local one even here, so its presenter can be replaced. localAds_
    // stays null, so setVideoCardPresenter returns false.
    s.localRateDialog_ = rate.get();
    s.tickers_.push_back([ratePtr = rate.get()](float dt) { ratePtr->advance(dt); });
    s.rateDialog_ = std::move(rate);

    auto social = std::make_unique<ScriptedSocialNetwork>(s.queue_);
    out.social = social.get();
    s.social_ = std::move(social);

    auto promotion = std::make_unique<ScriptedCrossPromotion>(s.queue_);
    out.crossPromotion = promotion.get();
    s.crossPromotion_ = std::move(promotion);

    auto device = std::make_unique<ScriptedDevice>(s.queue_);
    out.device = device.get();
    s.device_ = std::move(device);

    s.share_ = std::make_unique<ShareBridge>(log);
    auto clipboard = std::make_unique<MemoryClipboard>();
    out.clipboard = clipboard.get();
    s.share_->setClipboard(std::move(clipboard));
    return out;
}

std::unique_ptr<Services> Services::createReplay(const SceneSession& session, Log& log) {
    // Only the services are kept from the scripted result. Replacing its ads is harmless to the
    // tickers, since createScripted adds one for the rate dialog alone.
    std::unique_ptr<Services> s = std::move(createScripted(log).services);
    auto ads = std::make_unique<ReplayAdService>(session, s->queue_);
    // The replayed ads ignore the time step and advance once per poll, so their timing counts
    // frames, not seconds.
    s->tickers_.push_back([adsPtr = ads.get()](float) { adsPtr->advance(); });
    s->ads_ = std::move(ads);
    return s;
}

void Services::recordAnswers(SceneSession& session) {
    // The wrapper takes over the current ads and must keep them alive, since a ticker and
    // localAds_ may still point at them. A reference taken from ads() earlier bypasses the
    // recording, so call this before handing any out.
    ads_ = std::make_unique<RecordingAdService>(std::move(ads_), session);
}

void Services::poll(float dt) {
    // A NaN, infinite or negative step counts as zero, so timers neither jump nor run backwards,
    // yet queued answers are still delivered.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // Timers go first so that an answer queued by a ticker can reach the game in the same frame.
    for (const auto& tick : tickers_) tick(dt);
    queue_.run();
}

// On false the presenter passed in is destroyed, because this function already owns it.
bool Services::setVideoCardPresenter(std::unique_ptr<VideoCardPresenter> presenter) {
    if (!localAds_) return false;
    localAds_->setPresenter(std::move(presenter));
    return true;
}

bool Services::setRateDialogPresenter(std::unique_ptr<RateDialogPresenter> presenter) {
    if (!localRateDialog_) return false;
    localRateDialog_->setPresenter(std::move(presenter));
    return true;
}

}  // namespace tolvaro

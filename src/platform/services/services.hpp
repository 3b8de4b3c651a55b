#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ad_service.hpp"
#include "platform/services/cross_promotion.hpp"
#include "platform/services/device.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/main_thread_queue.hpp"
#include "platform/services/rate_dialog.hpp"
#include "platform/services/rate_dialog_presenter.hpp"
#include "platform/services/share_bridge.hpp"
#include "platform/services/social_network.hpp"
#include "platform/services/url_opener.hpp"
#include "platform/services/video_card_presenter.hpp"

namespace tolvaro {

class Config;
class LocalAdService;
class LocalRateDialog;
class Log;
class SceneSession;
struct ScriptedServices;

/// Every outside service the game talks to, owned in one place. Answers are queued and run by
/// poll(), once a frame on the main thread, in the order they were queued; nothing calls the
/// game back from inside the call that asked. Callbacks hold std::function, so game code
/// captures a weak handle to its object and checks it first: the asker may be gone.
class Services final {
  public:
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// The offline services: state in `dataDir`, knobs from the settings. A headless run never
    /// starts another program (URLs are only logged).
    static std::unique_ptr<Services> createLocal(const Config& config, const std::string& dataDir,
                                                 Log& log, bool headless);
    /// Services for tests that answer as told; the result also gives the scripted parts.
    static ScriptedServices createScripted(Log& log);
    /// Services for a replayed run: nothing reaches outside or is kept, and the rewarded
    /// videos answer what and when the replayed session recorded.
    static std::unique_ptr<Services> createReplay(const SceneSession& session, Log& log);
    /// From now on each rewarded video's answer is noted in the session as it reaches the game.
    void recordAnswers(SceneSession& session);

    GameServices& gameServices() { return *gameServices_; }
    AdService& ads() { return *ads_; }
    RateDialog& rateDialog() { return *rateDialog_; }
    SocialNetwork& social() { return *social_; }
    CrossPromotion& crossPromotion() { return *crossPromotion_; }
    Device& device() { return *device_; }
    UrlOpener& urlOpener() { return *urlOpener_; }
    ShareBridge& share() { return *share_; }

    /// Advances the services' timers by `dt` seconds of game time, then runs the callbacks
    /// queued so far.
    void poll(float dt);
    std::size_t pendingCallbacks() const { return queue_.pending(); }
    MainThreadQueue& queue() { return queue_; }

    /// Replaces the headless video card of the local ads (the renderer's drawn one); false when
    /// the ads are not the local ones.
    bool setVideoCardPresenter(std::unique_ptr<VideoCardPresenter> presenter);
    /// Replaces the headless presenter of the local rate dialog; false when it is not local.
    bool setRateDialogPresenter(std::unique_ptr<RateDialogPresenter> presenter);

  private:
    Services() = default;

    // Declared first so it goes last: queued answers refer to the services below.
    MainThreadQueue queue_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<GameServices> gameServices_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<RateDialog> rateDialog_;
    std::unique_ptr<SocialNetwork> social_;
    std::unique_ptr<CrossPromotion> crossPromotion_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<ShareBridge> share_;
    std::vector<std::function<void(float)>> tickers_;
    LocalAdService* localAds_ = nullptr;
    LocalRateDialog* localRateDialog_ = nullptr;
};

}  // namespace tolvaro

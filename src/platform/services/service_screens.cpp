/*
 * Builds the drawn presenters around one shared ServiceOverlay and hands them to the services that
 * accept them. Sharing the overlay is what lets closeTop and anyOpen cover every screen that
 * registers there. The returned object keeps the overlay and the notice alive for its own calls.
 */
#include "platform/services/service_screens.hpp"

#include <string>

#include "platform/core/context.hpp"
#include "platform/core/log.hpp"
#include "platform/services/drawn_leaderboard.hpp"
#include "platform/services/drawn_notice.hpp"
#include "platform/services/drawn_rate_dialog.hpp"
#include "platform/services/drawn_video_card.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/service_overlay.hpp"
#include "platform/services/services.hpp"

namespace tolvaro {

ServiceScreens ServiceScreens::install(Services& services, Context& ctx) {
    auto overlay = std::make_shared<ServiceOverlay>(ctx);
    std::string drawn;
    // Collects the names of the parts really replaced for the log line, putting a comma before
    // each but the first.
    auto note = [&](bool installed, const char* what) {
        if (!installed) return;
        drawn += drawn.empty() ? "" : ", ";
        drawn += what;
    };
    note(services.setVideoCardPresenter(std::make_unique<DrawnVideoCard>(overlay)), "video card");
    note(services.setRateDialogPresenter(std::make_unique<DrawnRateDialog>(overlay)),
         "rate dialog");
    auto notice = std::make_shared<DrawnNotice>(overlay);
    // Only the local game services have these setters; with another implementation the cast gives
    // null and both presenters are left out.
    auto* local = dynamic_cast<LocalGameServices*>(&services.gameServices());
    if (local) {
        local->setLeaderboardPresenter(std::make_unique<DrawnLeaderboard>(overlay));
        local->setNoticePresenter(notice);
    }
    // The share's callback holds the notice weakly, so it does not extend its life; once the
    // notice is gone the message is dropped.
    std::weak_ptr<DrawnNotice> said = notice;
    services.share().setNotice([said](const std::string& text) {
        if (auto n = said.lock()) n->showMessage(text);
    });
    note(local != nullptr, "leaderboard, achievement notice");
    if (ctx.logPtr) {
        ctx.log().info("service screens: drawn " + (drawn.empty() ? std::string("none") : drawn));
    }
    return ServiceScreens(std::move(overlay), std::move(notice));
}

bool ServiceScreens::closeTop() {
    return overlay_->closeTop();
}

void ServiceScreens::showMessage(const std::string& text) {
    notice_->showMessage(text);
}

bool ServiceScreens::anyOpen() const {
    return overlay_->anyOpen();
}

}  // namespace tolvaro

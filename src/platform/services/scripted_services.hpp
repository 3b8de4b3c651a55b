#pragma once

#include <memory>

#include "platform/services/headless_rate_dialog_presenter.hpp"
#include "platform/services/local_rate_dialog.hpp"
#include "platform/services/memory_clipboard.hpp"
#include "platform/services/scripted_ad_service.hpp"
#include "platform/services/scripted_cross_promotion.hpp"
#include "platform/services/scripted_device.hpp"
#include "platform/services/scripted_game_services.hpp"
#include "platform/services/scripted_social_network.hpp"
#include "platform/services/scripted_url_opener.hpp"
#include "platform/services/services.hpp"

namespace tolvaro {

/// What Services::createScripted makes: the services, and their scripted parts to steer and
/// inspect (owned by `services`). The rate dialog is the local one with a presenter whose
/// choice the test sets (none at first: the dialog stays open).
struct ScriptedServices {
    std::unique_ptr<Services> services;
    ScriptedGameServices* gameServices = nullptr;
    ScriptedAdService* ads = nullptr;
    LocalRateDialog* rateDialog = nullptr;
    HeadlessRateDialogPresenter* ratePresenter = nullptr;
    ScriptedSocialNetwork* social = nullptr;
    ScriptedCrossPromotion* crossPromotion = nullptr;
    ScriptedDevice* device = nullptr;
    ScriptedUrlOpener* urlOpener = nullptr;
    MemoryClipboard* clipboard = nullptr;
};

}  // namespace tolvaro

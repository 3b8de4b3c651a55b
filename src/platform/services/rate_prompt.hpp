#pragma once

#include <string>

namespace tolvaro {

/// What the player chose in the rate dialog; Dismissed means it closed without a choice.
enum class RateAnswer { Rate, Decline, Remind, Dismissed };

/// The text of the rate dialog and where "rate" leads.
struct RatePrompt {
    std::string title;
    std::string message;
    std::string rateLabel;
    std::string declineLabel;
    std::string remindLabel;
    /// The app's id in the store on platforms that open the store by id.
    std::string storeAppId;
    /// Opened (through the URL opener) when the player chooses to rate.
    std::string storePageUrl;
};

}  // namespace tolvaro

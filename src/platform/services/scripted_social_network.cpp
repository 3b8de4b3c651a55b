/*
 * Logs each call as a line and marks itself initialized only when the queue runs the posted
 * callback.
 */
#include "platform/services/scripted_social_network.hpp"

#include <sstream>

#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

void ScriptedSocialNetwork::initialize(std::function<void()> onInitialized) {
    calls_.push_back("initialize");
    // The lambda holds this, so the object must outlive the queued callback.
    queue_.post([this, onInitialized = std::move(onInitialized)] {
        // Set before the callback, which can then already see isInitialized() as true.
        initialized_ = true;
        if (onInitialized) onInitialized();
    });
}

void ScriptedSocialNetwork::activateApp() {
    calls_.push_back("activateApp");
}

void ScriptedSocialNetwork::logAppEvent(const std::string& name, std::optional<double> value,
                                        const Parameters& parameters) {
    std::ostringstream line;
    line << "appEvent " << name;
    // A missing value leaves no gap: "win" with level=3 gives "appEvent win level=3", and with
    // value 2.5 "appEvent win 2.5 level=3".
    if (value) line << ' ' << *value;
    for (const auto& [key, text] : parameters) line << ' ' << key << '=' << text;
    calls_.push_back(line.str());
}

}  // namespace tolvaro

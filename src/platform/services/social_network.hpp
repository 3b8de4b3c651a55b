#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace tolvaro {

/// The social network's app-events side: start-up, activation and named events.
class SocialNetwork {
  public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~SocialNetwork() = default;

    virtual bool isInitialized() const = 0;
    /// `onInitialized` runs from Services::poll once the network is ready.
    virtual void initialize(std::function<void()> onInitialized) = 0;
    /// Tells the network the app came to the front.
    virtual void activateApp() = 0;
    virtual void logAppEvent(const std::string& name, std::optional<double> value,
                             const Parameters& parameters) = 0;
};

}  // namespace tolvaro

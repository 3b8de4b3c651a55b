#pragma once

#include <functional>
#include <string>

namespace tolvaro {

/// Facts about the machine the game runs on.
class Device {
  public:
    using IdCallback = std::function<void(const std::string& advertisingId)>;

    virtual ~Device() = default;

    virtual std::string model() const = 0;
    /// The advertising id, answered from Services::poll.
    virtual void requestAdvertisingId(IdCallback onId) = 0;
};

}  // namespace tolvaro

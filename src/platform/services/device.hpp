#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tolvaro {

/// Facts about the machine the game runs on.
class Device {
  public:
    using IdCallback = std::function<void(const std::string& advertisingId)>;

    virtual ~Device() = default;

    virtual std::string model() const = 0;
    /// The wall clock: seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t secondsSinceEpoch() const = 0;
    /// How far east of Greenwich the player's clock is, now.
    virtual int utcOffsetSeconds() const = 0;
    /// The advertising id, answered from Services::poll.
    virtual void requestAdvertisingId(IdCallback onId) = 0;
};

}  // namespace tolvaro

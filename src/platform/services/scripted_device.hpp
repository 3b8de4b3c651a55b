/*
 * Answers model and clock queries at once from values a test sets, while the advertising id
 * arrives through the main-thread queue. Time stands still until setClock moves it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/device.hpp"

namespace tolvaro {

class MainThreadQueue;

/// A device for tests with a set model and advertising id.
class ScriptedDevice final : public Device {
  public:
    explicit ScriptedDevice(MainThreadQueue& queue) : queue_(queue) {}

    std::string model() const override { return model_; }
    std::int64_t secondsSinceEpoch() const override { return seconds_; }
    int utcOffsetSeconds() const override { return utcOffset_; }
    // Leaving out the offset sets it back to 0 instead of keeping the earlier one.
    void setClock(std::int64_t secondsSinceEpoch, int utcOffsetSeconds = 0) {
        seconds_ = secondsSinceEpoch;
        utcOffset_ = utcOffsetSeconds;
    }
    void requestAdvertisingId(IdCallback onId) override;

    void setModel(std::string model) { model_ = std::move(model); }
    void setAdvertisingId(std::string id) { advertisingId_ = std::move(id); }
    // Includes requests made with an empty callback.
    int idRequests() const { return idRequests_; }

  private:
    // Held by reference, so the queue must outlive every id request.
    MainThreadQueue& queue_;
    std::string model_ = "scripted device";
    std::string advertisingId_ = "00000000-0000-4000-8000-000000000000";
    int idRequests_ = 0;
    std::int64_t seconds_ = 1767268800;  // 2026-01-01 12:00 UTC
    int utcOffset_ = 0;
};

}  // namespace tolvaro

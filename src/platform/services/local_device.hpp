#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/device.hpp"
#include "platform/services/json_state_file.hpp"

namespace tolvaro {

class Config;
class Log;
class MainThreadQueue;

/// This machine: the model is "device.model" when set, else the firmware's product name, else
/// the processor and system names. The advertising id is a random UUID made on first request and
/// kept in `device.json` of the data folder, so it stays the same across runs. The clock is the
/// system's, or noon UTC of the day "device.date" ("YYYY-MM-DD") gives, on Greenwich time.
class LocalDevice final : public Device {
  public:
    static constexpr const char* kFileName = "device.json";

    LocalDevice(const Config& config, const std::string& dataDir, MainThreadQueue& queue, Log& log);

    std::string model() const override { return model_; }
    std::int64_t secondsSinceEpoch() const override;
    int utcOffsetSeconds() const override;
    void requestAdvertisingId(IdCallback onId) override;

    /// What the machine says about itself, ignoring the setting.
    static std::string machineModel();

  private:
    const std::string& advertisingId();

    MainThreadQueue& queue_;
    Log& log_;
    JsonStateFile file_;
    std::string model_;
    std::string advertisingId_;
    // Set by "device.date": a fixed moment instead of the system's clock.
    std::optional<std::int64_t> fixedSeconds_;
};

}  // namespace tolvaro

#pragma once

#include <string>

#include "platform/services/device.hpp"

namespace tolvaro {

class MainThreadQueue;

/// A device for tests with a set model and advertising id.
class ScriptedDevice final : public Device {
  public:
    explicit ScriptedDevice(MainThreadQueue& queue) : queue_(queue) {}

    std::string model() const override { return model_; }
    void requestAdvertisingId(IdCallback onId) override;

    void setModel(std::string model) { model_ = std::move(model); }
    void setAdvertisingId(std::string id) { advertisingId_ = std::move(id); }
    int idRequests() const { return idRequests_; }

  private:
    MainThreadQueue& queue_;
    std::string model_ = "scripted device";
    std::string advertisingId_ = "00000000-0000-4000-8000-000000000000";
    int idRequests_ = 0;
};

}  // namespace tolvaro

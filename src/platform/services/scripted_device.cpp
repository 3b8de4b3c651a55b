/*
 * Counts each id request and posts the id as it was when asked, not when delivered.
 */
#include "platform/services/scripted_device.hpp"

#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

void ScriptedDevice::requestAdvertisingId(IdCallback onId) {
    ++idRequests_;
    if (onId) queue_.post([onId = std::move(onId), id = advertisingId_] { onId(id); });
}

}  // namespace tolvaro

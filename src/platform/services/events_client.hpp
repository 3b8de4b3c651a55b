#pragma once

#include <cstdint>
#include <string>

namespace tolvaro {

/// Counters kept by the game services (coins collected, coins used, ...).
class EventsClient {
  public:
    virtual ~EventsClient() = default;
    /// Adds `count` to the event's total; fire and forget.
    virtual void increment(const std::string& eventId, std::uint32_t count) = 0;
};

}  // namespace tolvaro

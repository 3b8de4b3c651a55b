#pragma once

#include <memory>
#include <string>

#include "platform/io/web_request.hpp"

namespace tolvaro {

/// Runs HTTP GETs without ever blocking a frame: get() starts one, poll() moves them all along.
class WebClient {
  public:
    virtual ~WebClient() = default;

    /// Starts a GET; timeoutMs 0 means the client's default time-out. A URL the client refuses
    /// outright comes back already done and failed.
    virtual std::shared_ptr<WebRequest> get(const std::string& url, int timeoutMs = 0) = 0;
    /// Advances transfers; called once a frame by the engine.
    virtual void poll() = 0;
    /// For tests that pump a client in a loop: waits up to timeoutMs for network activity
    /// instead of spinning; returns at once when there is nothing to wait for.
    virtual void waitForActivity(int timeoutMs);
};

}  // namespace tolvaro

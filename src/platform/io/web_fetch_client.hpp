#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/web_client.hpp"

namespace tolvaro {

/// WebClient on the browser's fetch: get() starts a fetch and returns at once, poll() collects
/// the finished ones. Only absolute http and https addresses; no cookies are sent. The server
/// has to allow the page's origin (CORS), as for any page.
class WebFetchClient final : public WebClient {
  public:
    struct Settings {
        int timeoutMs = 10000;                       ///< whole transfer, when get() is given none
        std::size_t maxBodyBytes = 4 * 1024 * 1024;  ///< larger bodies fail and are cut off
    };

    WebFetchClient();
    explicit WebFetchClient(Settings settings);
    /// Fetches still running are aborted and end as failed with "cancelled".
    ~WebFetchClient() override;
    WebFetchClient(const WebFetchClient&) = delete;
    WebFetchClient& operator=(const WebFetchClient&) = delete;

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutMs = 0) override;
    void poll() override;

    /// Fetches started and not yet collected.
    std::size_t activeCount() const { return transfers_.size(); }
    const Settings& settings() const { return settings_; }
    /// Why an address is not fetched at all, or "" when it may be.
    static std::string problemWith(const std::string& url);

  private:
    struct Transfer {
        int id = 0;
        std::shared_ptr<WebRequest> request;
    };

    Settings settings_;
    std::vector<Transfer> transfers_;
};

}  // namespace tolvaro

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/web_client.hpp"

namespace tolvaro {

/// WebClient on libcurl's multi interface: every call returns at once and transfers advance in
/// poll(). Only http and https, for the first URL and for redirects.
class CurlWebClient final : public WebClient {
  public:
    struct Settings {
        int timeoutMs = 10000;        ///< whole transfer, when get() is given no time-out
        int connectTimeoutMs = 5000;  ///< connection set-up, within the whole time-out
        std::size_t maxBodyBytes = 4 * 1024 * 1024;  ///< larger bodies fail and are cut off
        int maxRedirects = 3;
        std::string userAgent = "Tolvaro/1.0";
    };

    CurlWebClient();
    explicit CurlWebClient(Settings settings);
    /// Transfers still running end as failed with "cancelled".
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutMs = 0) override;
    void poll() override;
    /// Waits on the transfers' sockets and curl's own timers (curl_multi_poll).
    void waitForActivity(int timeoutMs) override;

    /// Transfers started and not yet finished.
    std::size_t activeCount() const { return transfers_.size(); }
    const Settings& settings() const { return settings_; }

  private:
    struct Transfer;

    void finish(void* easy, int result);

    Settings settings_;
    void* multi_ = nullptr;  // CURLM*, kept out of the header so users need no curl include
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace tolvaro

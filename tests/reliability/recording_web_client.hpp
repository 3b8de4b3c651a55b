#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/io/web_client.hpp"

namespace tolvaro::test {

/// Stands between the game and its real web client and keeps every request the game starts,
/// so a test can see how each one ended and how much of a body it kept.
class RecordingWebClient final : public WebClient {
  public:
    explicit RecordingWebClient(WebClient& real) : real_(real) {}

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutMs = 0) override;
    /// The real client is polled by the engine already.
    void poll() override {}
    void waitForActivity(int timeoutMs) override { real_.waitForActivity(timeoutMs); }

    const std::vector<std::shared_ptr<WebRequest>>& requests() const { return requests_; }
    /// Requests whose URL holds this text.
    std::vector<std::shared_ptr<WebRequest>> matching(const std::string& part) const;

  private:
    WebClient& real_;
    std::vector<std::shared_ptr<WebRequest>> requests_;
};

}  // namespace tolvaro::test

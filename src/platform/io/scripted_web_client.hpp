#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/web_client.hpp"

namespace tolvaro {

/// A WebClient for tests that answers from a script of routes, without any network.
/// URLs without a route answer 404. A request takes its route's answer when get() is called and
/// finishes on the route's poll count (1: the next poll(); 0: already done when returned).
class ScriptedWebClient final : public WebClient {
  public:
    struct Route {
        long status = 200;
        std::string body;
        std::string error;  ///< non-empty: a transport failure such as "timed out"
        int polls = 1;
    };

    /// Sets or replaces the route for this exact URL.
    void route(const std::string& url, Route route);
    /// A response with this body and status.
    void answer(const std::string& url, std::string body, long status = 200, int polls = 1);
    /// A transport failure with this reason ("timed out", "connection refused", ...).
    void fail(const std::string& url, std::string error, int polls = 1);

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutMs = 0) override;
    void poll() override;

    /// Every URL asked for, in order, repeats included.
    const std::vector<std::string>& requestedUrls() const { return requested_; }
    /// Time-outs given to get(), in the same order as requestedUrls().
    const std::vector<int>& requestedTimeouts() const { return timeouts_; }
    /// Requests not yet finished.
    std::size_t pendingCount() const { return pending_.size(); }

  private:
    struct Pending {
        std::shared_ptr<WebRequest> request;
        Route route;
    };

    static void settle(WebRequest& request, const Route& route);

    std::map<std::string, Route> routes_;
    std::vector<Pending> pending_;
    std::vector<std::string> requested_;
    std::vector<int> timeouts_;
};

}  // namespace tolvaro

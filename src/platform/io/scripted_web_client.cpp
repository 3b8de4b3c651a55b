/*
 * Answers web requests from a table keyed by exact URL. get() records the call, copies the
 * matching route and either settles the request at once or parks it with its own countdown. poll()
 * lowers the countdowns and settles requests that reach zero, so a route must be set before get()
 * and time passes only through poll().
 */
#include "platform/io/scripted_web_client.hpp"

#include <utility>

namespace tolvaro {

void ScriptedWebClient::route(const std::string& url, Route route) {
    routes_[url] = std::move(route);
}

void ScriptedWebClient::answer(const std::string& url, std::string body, long status, int polls) {
    Route r;
    r.status = status;
    r.body = std::move(body);
    r.polls = polls;
    route(url, std::move(r));
}

void ScriptedWebClient::fail(const std::string& url, std::string error, int polls) {
    Route r;
    r.status = 0;
    r.error = std::move(error);
    r.polls = polls;
    route(url, std::move(r));
}

std::shared_ptr<WebRequest> ScriptedWebClient::get(const std::string& url, int timeoutMs) {
    requested_.push_back(url);
    timeouts_.push_back(timeoutMs);
    auto request = std::make_shared<WebRequest>(url);
    Route chosen;
    if (auto found = routes_.find(url); found != routes_.end()) {
        // Being a copy, it can be counted down without changing the table's route for later
        // requests.
        chosen = found->second;
    } else {
        chosen.status = 404;
        chosen.body = "not found";
    }
    if (chosen.polls <= 0) {
        settle(*request, chosen);
    } else {
        pending_.push_back({request, std::move(chosen)});
    }
    return request;
}

void ScriptedWebClient::poll() {
    std::vector<Pending> waiting;
    waiting.reserve(pending_.size());
    for (auto& pending : pending_) {
        // With polls at 2, the first call leaves 1 and keeps the request waiting; the second
        // settles it.
        if (--pending.route.polls <= 0) {
            settle(*pending.request, pending.route);
        } else {
            waiting.push_back(std::move(pending));
        }
    }
    pending_ = std::move(waiting);
}

void ScriptedWebClient::settle(WebRequest& request, const Route& route) {
    // The error text decides, not the status: a route with both an error and status 200 still
    // fails.
    if (!route.error.empty()) {
        request.fail(route.error, route.status);
    } else {
        request.complete(route.status, route.body);
    }
}

}  // namespace tolvaro

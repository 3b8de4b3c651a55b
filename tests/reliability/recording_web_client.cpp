/*
 * Forwards each request to the real client and keeps a shared handle to it, so its outcome can
 * still be read after the caller has dropped its own.
 */
#include "reliability/recording_web_client.hpp"

namespace tolvaro::test {

std::shared_ptr<WebRequest> RecordingWebClient::get(const std::string& url, int timeoutMs) {
    auto request = real_.get(url, timeoutMs);
    requests_.push_back(request);
    return request;
}

std::vector<std::shared_ptr<WebRequest>> RecordingWebClient::matching(
    const std::string& part) const {
    std::vector<std::shared_ptr<WebRequest>> found;
    for (const auto& request : requests_)
        if (request->url().find(part) != std::string::npos) found.push_back(request);
    return found;
}

}  // namespace tolvaro::test

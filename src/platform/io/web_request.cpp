#include "platform/io/web_request.hpp"

#include <utility>

namespace tolvaro {

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

void WebRequest::complete(long status, std::string body) {
    if (done_) return;
    done_ = true;
    status_ = status;
    body_ = std::move(body);
    if (status < 200 || status > 299) error_ = "HTTP " + std::to_string(status);
}

void WebRequest::fail(std::string error, long status) {
    if (done_) return;
    done_ = true;
    status_ = status;
    error_ = error.empty() ? std::string("failed") : std::move(error);
}

}  // namespace tolvaro

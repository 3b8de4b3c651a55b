#pragma once

#include <string>

namespace tolvaro {

/// One GET in flight or finished; shared between the client that runs it and whoever waits for it.
/// Clients record the outcome with complete() or fail(); the first outcome wins.
class WebRequest {
  public:
    explicit WebRequest(std::string url);

    /// Finished, successfully or not.
    bool isDone() const { return done_; }
    /// Done, transport fine, HTTP status 2xx and the body within the client's limit.
    bool succeeded() const { return done_ && error_.empty(); }
    /// Empty on success; otherwise a short reason ("HTTP 404", "timed out", ...).
    const std::string& error() const { return error_; }
    /// HTTP status of the last response, 0 if none arrived.
    long status() const { return status_; }
    /// The body as received: UTF-8 text, or the raw bytes of a picture.
    const std::string& text() const { return body_; }
    const std::string& url() const { return url_; }

    /// For clients: a response arrived whole; a status outside 2xx makes it an "HTTP N" failure.
    void complete(long status, std::string body);
    /// For clients: the transfer failed; an empty reason is replaced by "failed".
    void fail(std::string error, long status = 0);

  private:
    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
};

}  // namespace tolvaro

#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tolvaro {

/// A tiny HTTP/1.1 server for tests, listening on 127.0.0.1 at a port the system picks.
/// It serves one connection at a time on its own thread and closes each after one response.
///
///     LocalHttpServer server;
///     server.answer("/banner.json", 200, R"({"id":1})", {{"Content-Type", "application/json"}});
///     auto request = client.get(server.url("/banner.json"));
///     ... pump the client ...
///     EXPECT_EQ(server.requestLines().front(), "GET /banner.json HTTP/1.1");
///
/// Routes match the request target exactly, path and query ("/ping?id=3"); any other target
/// answers 404 "not found". Routes may be set or replaced while the server runs.
/// The server only ever listens on loopback, gives up on a connection after 10 s without
/// progress, and stops by itself after 2 minutes without a new connection.
class LocalHttpServer {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    /// One request as received.
    struct Request {
        std::string line;    ///< "GET /ping?id=3 HTTP/1.1"
        std::string target;  ///< "/ping?id=3"
        Headers headers;     ///< names in lower case, values trimmed

        /// The value of a header by case-insensitive name, empty if absent.
        std::string header(const std::string& name) const;
    };

    /// Listening and serving on return; throws std::runtime_error if the socket cannot be set up.
    LocalHttpServer();
    /// Closes every connection, hanging ones included, and joins the thread.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:PORT" followed by the target.
    std::string url(const std::string& target) const;

    /// A normal response; Content-Length and "Connection: close" are added.
    void answer(const std::string& target, int status, std::string body, Headers headers = {});
    /// Reads the request and never answers; the connection stays open until the server stops.
    void hang(const std::string& target);
    /// Declares the whole body's length, sends the first half of it, then closes.
    void dropMidBody(const std::string& target, std::string body);
    /// Streams this many bytes of filler, with or without a Content-Length declaring them;
    /// stops early when the client goes away.
    void hugeBody(const std::string& target, std::size_t bytes, bool declareLength = true);
    /// Answers with bytes that are not HTTP, then closes.
    void garbage(const std::string& target);

    /// Every request received so far, in order.
    std::vector<Request> requests() const;
    /// Just the request lines of requests().
    std::vector<std::string> requestLines() const;

    /// A loopback port nobody listens on right now (bound, read back and closed).
    static int unusedPort();

  private:
    enum class Kind { Answer, Hang, DropMidBody, HugeBody, Garbage };
    struct Behaviour {
        Kind kind = Kind::Answer;
        int status = 200;
        Headers headers;
        std::string body;
        std::size_t bytes = 0;
        bool declareLength = true;
    };

    void setRoute(const std::string& target, Behaviour behaviour);
    void run();
    void serve(int fd);
    bool waitFor(int fd, short events, long long deadlineMs) const;
    bool sendAll(int fd, const char* data, std::size_t size, long long deadlineMs) const;

    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::vector<int> parked_;  // hanging connections, touched by the server thread only
    mutable std::mutex mutex_;
    std::map<std::string, Behaviour> routes_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace tolvaro

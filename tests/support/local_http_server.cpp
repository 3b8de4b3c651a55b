/*
 * Runs a small scripted web server on one background thread. The thread accepts one connection at
 * a time, reads the request head, records the request, looks up the behaviour set for its target
 * and acts it out. Test threads and the server thread share the routes and recorded requests under
 * one mutex, while parked connections belong to the server thread alone. A byte written to a pipe
 * that every wait watches ends the loop, and the destructor joins the thread before it closes the
 * pipe.
 */
#include "support/local_http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace tolvaro {

namespace {

// Covers one connection from its first read to the end of its answer; only a huge body renews it,
// chunk by chunk.
constexpr long long kConnectionPatienceMs = 10000;
constexpr long long kIdleShutdownMs = 120000;
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::size_t kMaxParked = 256;
constexpr int kMaxConnections = 100000;

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Changes A to Z alone, whatever the locale: 'A' is 65 and 65 + 32 gives 97, 'a'. Bytes above
// ASCII pass through.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Returns a socket that is bound but not yet listening, or -1 with port left as it was.
int boundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Closes after our last byte has gone out, so the client reads the whole answer.
void closeGracefully(int fd) {
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace

// Lowers only the wanted name, since serve stores the keys in lower case. The first of several
// equal names wins.
std::string LocalHttpServer::Request::header(const std::string& name) const {
    const std::string wanted = lowerCase(name);
    for (const auto& [key, value] : headers) {
        if (key == wanted) return value;
    }
    return {};
}

LocalHttpServer::LocalHttpServer() {
    listenFd_ = boundLoopbackSocket(port_);
    int wake[2] = {-1, -1};
    // The pipe comes last in the chain, so when a step fails there is no pipe to close. The
    // listening socket is closed by hand, because a constructor that throws gets no destructor
    // call.
    if (listenFd_ < 0 || ::listen(listenFd_, 64) != 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
        if (listenFd_ >= 0) ::close(listenFd_);
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // Starts last, as run uses the socket and the pipe at once. Clients that connect earlier wait
    // in the backlog.
    thread_ = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The pipe stays readable once written, so every wait in the thread sees the stop.
    const char stop = 's';
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &stop, 1);
    thread_.join();
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string LocalHttpServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

// Replaces an earlier behaviour of the same target. A connection already past its lookup works on
// its own copy and keeps the old one.
void LocalHttpServer::setRoute(const std::string& target, Behaviour behaviour) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[target] = std::move(behaviour);
}

void LocalHttpServer::answer(const std::string& target, int status, std::string body,
                             Headers headers) {
    Behaviour b;
    b.status = status;
    b.body = std::move(body);
    b.headers = std::move(headers);
    setRoute(target, std::move(b));
}

void LocalHttpServer::hang(const std::string& target) {
    Behaviour b;
    b.kind = Kind::Hang;
    setRoute(target, std::move(b));
}

void LocalHttpServer::dropMidBody(const std::string& target, std::string body) {
    Behaviour b;
    b.kind = Kind::DropMidBody;
    b.body = std::move(body);
    setRoute(target, std::move(b));
}

void LocalHttpServer::hugeBody(const std::string& target, std::size_t bytes, bool declareLength) {
    Behaviour b;
    b.kind = Kind::HugeBody;
    b.bytes = bytes;
    b.declareLength = declareLength;
    setRoute(target, std::move(b));
}

void LocalHttpServer::garbage(const std::string& target) {
    Behaviour b;
    b.kind = Kind::Garbage;
    setRoute(target, std::move(b));
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<std::string> LocalHttpServer::requestLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(requests_.size());
    for (const auto& request : requests_) lines.push_back(request.line);
    return lines;
}

// Gives 0 when no socket can be bound. Once closed, the port may be taken by another process, so
// use it soon.
int LocalHttpServer::unusedPort() {
    int port = 0;
    const int fd = boundLoopbackSocket(port);
    if (fd < 0) return 0;
    ::close(fd);
    return port;
}

// True as soon as fd reports anything, errors and hang-ups included, which the caller's next recv
// or send then brings to light. False on the deadline, a failed poll or a stop.
bool LocalHttpServer::waitFor(int fd, short events, long long deadlineMs) const {
    for (;;) {
        const long long left = deadlineMs - nowMs();
        if (left <= 0) return false;
        pollfd fds[2] = {{fd, events, 0}, {wakeRead_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::min(left, 1000LL)));
        if (ready < 0 && errno != EINTR) return false;
        if (fds[1].revents != 0) return false;
        if (fds[0].revents != 0) return true;
    }
}

bool LocalHttpServer::sendAll(int fd, const char* data, std::size_t size,
                              long long deadlineMs) const {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that could end the test program. send may take only part: of 10 bytes with 4 taken, 6
        // remain for the next turn.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadlineMs)) return false;
            continue;
        }
        return false;
    }
    return true;
}

void LocalHttpServer::run() {
    long long lastConnection = nowMs();
    int served = 0;
    while (served < kMaxConnections && nowMs() - lastConnection < kIdleShutdownMs) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // Wakes at least once a second so that the idle limit in the loop condition gets tested.
        const int ready = ::poll(fds, 2, 1000);
        if (ready < 0 && errno != EINTR) break;
        if (fds[1].revents != 0) break;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        lastConnection = nowMs();
        ++served;
        serve(fd);
    }
    for (const int fd : parked_) ::close(fd);
    parked_.clear();
    // Closed here, not in the destructor, so clients of a server that stopped by itself are
    // refused instead of left waiting in the backlog.
    ::close(listenFd_);
    listenFd_ = -1;
}

void LocalHttpServer::serve(int fd) {
    const long long deadline = nowMs() + kConnectionPatienceMs;
    std::string head;
    std::size_t headEnd = std::string::npos;
    char buffer[4096];
    // Searches again from the start after each read, so an end mark split over two reads is found.
    // Bytes of a request body that arrive with the head are ignored, and none are read after it.
    while ((headEnd = head.find("\r\n\r\n")) == std::string::npos) {
        if (head.size() > kMaxHeadBytes || !waitFor(fd, POLLIN, deadline)) {
            ::close(fd);
            return;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (got <= 0) {
            ::close(fd);
            return;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }

    Request request;
    std::size_t lineStart = head.find("\r\n");
    request.line = head.substr(0, lineStart);
    const auto firstSpace = request.line.find(' ');
    // For "GET /ping?id=3 HTTP/1.1" the spaces are at 3 and 14, so the target is the 14 - 3 - 1 =
    // 10 characters from 4. With a single space the rest of the line is the target; with none it
    // stays empty.
    const auto secondSpace = request.line.find(
        ' ', firstSpace == std::string::npos ? std::string::npos : firstSpace + 1);
    if (firstSpace != std::string::npos) {
        request.target = request.line.substr(firstSpace + 1, secondSpace == std::string::npos
                                                                 ? std::string::npos
                                                                 : secondSpace - firstSpace - 1);
    }
    // lineStart sits on the line break before the next header. The break after the last header is
    // at headEnd, which ends the loop, so the search for next finds one each time.
    while (lineStart < headEnd) {
        const std::size_t next = head.find("\r\n", lineStart + 2);
        const std::string line = head.substr(lineStart + 2, next - lineStart - 2);
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            request.headers.emplace_back(lowerCase(trimmed(line.substr(0, colon))),
                                         trimmed(line.substr(colon + 1)));
        }
        lineStart = next;
    }

    Behaviour behaviour;
    {
        // Records before answering, so a client that has its answer finds its request in the list.
        // Copying the behaviour lets the lock go before the slow sending starts.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        if (auto found = routes_.find(request.target); found != routes_.end()) {
            behaviour = found->second;
        } else {
            behaviour.status = 404;
            behaviour.body = "not found";
        }
    }

    auto statusLine = [](int status) {
        return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    };
    switch (behaviour.kind) {
        case Kind::Answer: {
            std::string response = statusLine(behaviour.status);
            for (const auto& [name, value] : behaviour.headers) {
                response += name + ": " + value + "\r\n";
            }
            response += "Content-Length: " + std::to_string(behaviour.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + behaviour.body;
            sendAll(fd, response.data(), response.size(), deadline);
            break;
        }
        case Kind::Hang:
            // The descriptor now belongs to parked_, and run closes it at the end; hence the
            // return past the close below.
            if (parked_.size() < kMaxParked) {
                parked_.push_back(fd);
                return;
            }
            break;
        case Kind::DropMidBody: {
            // A body of 5 bytes is declared as 5 and sent as 2, so the client misses 3. An empty
            // body gives a complete answer.
            std::string response = statusLine(200) +
                                   "Content-Length: " + std::to_string(behaviour.body.size()) +
                                   "\r\nConnection: close\r\n\r\n" +
                                   behaviour.body.substr(0, behaviour.body.size() / 2);
            sendAll(fd, response.data(), response.size(), deadline);
            break;
        }
        case Kind::HugeBody: {
            std::string response = statusLine(200);
            if (behaviour.declareLength) {
                response += "Content-Length: " + std::to_string(behaviour.bytes) + "\r\n";
            }
            response += "Connection: close\r\n\r\n";
            if (!sendAll(fd, response.data(), response.size(), deadline)) break;
            const std::string filler(64 * 1024, 'x');
            std::size_t left = behaviour.bytes;
            while (left > 0) {
                // 150000 bytes go out as 65536, 65536 and 18928.
                const std::size_t chunk = std::min(left, filler.size());
                // Patience runs per chunk: a big body may take longer than one deadline.
                if (!sendAll(fd, filler.data(), chunk, nowMs() + kConnectionPatienceMs)) break;
                left -= chunk;
            }
            break;
        }
        case Kind::Garbage: {
            static const char kGarbage[] =
                "\x16\x03\x01\x00\xa5 not a web server \xff\xfe\x00\x01\r\n";
            // sizeof less the closing zero, as strlen would stop at the first zero byte inside.
            sendAll(fd, kGarbage, sizeof kGarbage - 1, deadline);
            break;
        }
    }
    closeGracefully(fd);
}

}  // namespace tolvaro

#include "platform/services/local_social_network.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/io/regular_file.hpp"
#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

namespace fs = std::filesystem;

LocalSocialNetwork::LocalSocialNetwork(const std::string& dataDir, MainThreadQueue& queue, Log& log)
    : folder_(dataDir), path_((fs::path(dataDir) / kFileName).string()), queue_(queue), log_(log) {}

void LocalSocialNetwork::append(const nlohmann::json& line) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Replacing invalid UTF-8 keeps one bad event name from losing the line.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    // Never through a link: that would write wherever the link points.
    const int fd = RegularFile::openAppend(path_, error);
    bool ok = fd >= 0;
    if (ok) {
        // One write call: an appended line lands whole or not at all for readers of the log.
        ssize_t written;
        do {
            written = ::write(fd, text.data(), text.size());
        } while (written < 0 && errno == EINTR);
        ok = written == static_cast<ssize_t>(text.size());
        if (!ok) error = written < 0 ? std::strerror(errno) : "short write";
        ::close(fd);
    }
    if (ok) return;
    // Once is enough: the game logs events all the time.
    if (!reportedWriteFailure_)
        log_.warning("social network: cannot write " + path_ + ": " + error);
    reportedWriteFailure_ = true;
}

void LocalSocialNetwork::initialize(std::function<void()> onInitialized) {
    append({{"call", "initialize"}});
    queue_.post([this, onInitialized = std::move(onInitialized)] {
        initialized_ = true;
        if (onInitialized) onInitialized();
    });
}

void LocalSocialNetwork::activateApp() {
    if (!initialized_) log_.warning("social network: activateApp before initialize finished");
    append({{"call", "activateApp"}});
}

void LocalSocialNetwork::logAppEvent(const std::string& name, std::optional<double> value,
                                     const Parameters& parameters) {
    nlohmann::json line = {{"call", "appEvent"}, {"name", name}};
    if (value) line["value"] = *value;
    line["parameters"] = parameters;
    append(line);
}

}  // namespace tolvaro

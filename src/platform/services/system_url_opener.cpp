#include "platform/services/system_url_opener.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/log.hpp"

extern char** environ;

namespace tolvaro {

namespace {

/// Owns the spawn settings so every early return frees them.
class SpawnSetup final {
  public:
    SpawnSetup() {
        okActions_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        okAttributes_ = ::posix_spawnattr_init(&attributes_) == 0;
    }
    ~SpawnSetup() {
        if (okActions_) ::posix_spawn_file_actions_destroy(&actions_);
        if (okAttributes_) ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    /// The opener reads nothing from the game's terminal, gets default signal handling
    /// (the game may ignore SIGPIPE) and its own process group, so a Ctrl+C aimed at the game
    /// does not close the browser it started.
    bool prepare() {
        if (!okActions_ || !okAttributes_) return false;
        if (::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) !=
            0) {
            return false;
        }
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
        return ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               ::posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
               ::posix_spawnattr_setpgroup(&attributes_, 0) == 0 &&
               ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK |
                                                            POSIX_SPAWN_SETSIGDEF |
                                                            POSIX_SPAWN_SETPGROUP) == 0;
    }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool okActions_ = false;
    bool okAttributes_ = false;
};

}  // namespace

SystemUrlOpener::SystemUrlOpener(Log& log, bool launchPrograms, std::string command)
    : UrlOpener(log), launch_(launchPrograms), command_(std::move(command)) {
    if (command_.empty()) command_ = "xdg-open";
}

SystemUrlOpener::~SystemUrlOpener() {
    // Openers still running are left to finish on their own; they must not hold up quitting.
    reap();
}

bool SystemUrlOpener::launch(const std::string& url) {
    if (!launch_) return true;
    SpawnSetup setup;
    if (!setup.prepare()) {
        log().error("open url: cannot prepare to start " + command_);
        return false;
    }
    std::string program = command_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = -1;
    const int error =
        ::posix_spawnp(&child, program.c_str(), setup.actions(), setup.attributes(), argv, environ);
    if (error != 0) {
        log().error("open url: cannot start " + command_ + ": " + std::strerror(error));
        return false;
    }
    children_.push_back(child);
    return true;
}

void SystemUrlOpener::reap() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t child) {
                                       int status = 0;
                                       const pid_t got = ::waitpid(child, &status, WNOHANG);
                                       // ECHILD: someone else collected it; it is gone either way.
                                       return got == child || (got < 0 && errno == ECHILD);
                                   }),
                    children_.end());
}

void SystemUrlOpener::waitForAll() {
    for (pid_t child : children_) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

}  // namespace tolvaro

/*
 * Forks, runs the body in the child and brings its text back over a pipe. The parent drains the
 * pipe to its end before it reaps the child, so a report larger than the pipe holds cannot block
 * both sides. Whatever the child wrote comes first, and a note on an abnormal end is added after
 * it.
 */
#include "reliability/child_process.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>

namespace tolvaro::test {

namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string ChildProcess::run(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe for the child";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "could not fork";
    }
    if (child == 0) {
        ::close(fds[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("the child threw: ") + e.what();
        } catch (...) {
            report = "the child threw";
        }
        writeAll(fds[1], report);
        ::close(fds[1]);
        // No exit handlers: they belong to the parent's test run.
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's own write end is closed by now, else read would never see the end of the pipe.
    std::string report;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            report.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // This prints the raw wait status, not the exit code: on Linux a child killed by SIGKILL
        // shows 9, one that called _exit(1) shows 256.
        report += (report.empty() ? "" : "\n") + std::string("the child ended with status ") +
                  std::to_string(status);
    }
    return report;
}

}  // namespace tolvaro::test

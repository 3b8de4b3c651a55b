#include "platform/io/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolvaro {

namespace {

std::string errnoText(int error) {
    return std::strerror(error);
}

/// Descriptors are checked before they are used: a non-blocking open lets a FIFO with no
/// writer open at once, and then it is turned down as not a regular file.
bool checkRegular(int fd, struct stat& info, std::string& errorOut) {
    if (::fstat(fd, &info) != 0) {
        errorOut = errnoText(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        errorOut = "it is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        errorOut = "it is not a regular file";
        return false;
    }
    // Regular files never block, but clear the flag so writes behave as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

}  // namespace

RegularFile::Status RegularFile::read(const std::string& path, std::size_t maxBytes,
                                      std::string& out, std::string& errorOut) {
    out.clear();
    errorOut.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Status::Missing;
        errorOut = errnoText(errno);
        return Status::Refused;
    }
    struct stat info {};
    if (!checkRegular(fd, info, errorOut)) {
        ::close(fd);
        return Status::Refused;
    }
    const auto tooLarge = [&] {
        errorOut = "the file is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        out.clear();
        return Status::Refused;
    };
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    out.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            errorOut = errnoText(errno);
            ::close(fd);
            out.clear();
            return Status::Refused;
        }
        if (got == 0) break;
        // A file that grows while it is read is still held to the limit.
        if (out.size() + static_cast<std::size_t>(got) > maxBytes) return tooLarge();
        out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return Status::Read;
}

int RegularFile::openAppend(const std::string& path, std::string& errorOut) {
    errorOut.clear();
    const int fd = ::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        errorOut = errno == ELOOP ? "it is a link" : errnoText(errno);
        return -1;
    }
    struct stat info {};
    if (!checkRegular(fd, info, errorOut)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace tolvaro

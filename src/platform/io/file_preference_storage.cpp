#include "platform/io/file_preference_storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/io/regular_file.hpp"

namespace tolvaro {

namespace {

namespace fs = std::filesystem;

std::string errnoText(int error) {
    return std::strerror(error);
}

/// Closes on scope exit so early returns cannot leak descriptors.
class FdGuard final {
  public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }
    /// Closes now and reports the result: close can be where a deferred write error shows up.
    int closeNow() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

int fsyncRetrying(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

bool writeAll(int fd, const std::string& data, std::string& errorOut) {
    const char* cursor = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, cursor, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            errorOut = errnoText(errno);
            return false;
        }
        cursor += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

/// Makes renames and new entries in a folder durable. Filesystems that cannot sync a folder
/// report EINVAL; there is nothing more to do on those.
bool fsyncFolder(const std::string& folder, std::string& errorOut) {
    FdGuard fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        errorOut = "could not open folder " + folder + ": " + errnoText(errno);
        return false;
    }
    if (fsyncRetrying(fd.get()) != 0 && errno != EINVAL) {
        errorOut = "could not flush folder " + folder + ": " + errnoText(errno);
        return false;
    }
    return true;
}

/// rename that fails with EEXIST instead of replacing the target.
int renameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // Not atomic, but only this game writes these names.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

}  // namespace

FilePreferenceStorage::FilePreferenceStorage(std::string filePath) : path_(std::move(filePath)) {
    const fs::path path(path_);
    folder_ = path.parent_path().string();
    if (folder_.empty()) folder_ = ".";
    fileName_ = path.filename().string();
}

std::unique_ptr<FilePreferenceStorage> FilePreferenceStorage::inFolder(const std::string& folder) {
    return std::make_unique<FilePreferenceStorage>((fs::path(folder) / kFileName).string());
}

std::string FilePreferenceStorage::tempPrefix() const {
    return fileName_ + ".tmp-";
}

void FilePreferenceStorage::removeStaleTempFiles() const {
    std::error_code ec;
    fs::directory_iterator it(folder_, ec);
    const std::string prefix = tempPrefix();
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

std::optional<std::string> FilePreferenceStorage::read(std::string& errorOut) {
    errorOut.clear();
    removeStaleTempFiles();

    // Never blocks: a FIFO or a device in place of the save is turned down, not waited on.
    std::string contents;
    switch (RegularFile::read(path_, static_cast<std::size_t>(kMaxFileBytes), contents, errorOut)) {
        case RegularFile::Status::Read:
            return contents;
        case RegularFile::Status::Missing:
            return std::nullopt;  // No file, or no folder at all: nothing was saved yet.
        case RegularFile::Status::Refused:
            break;
    }
    return std::nullopt;
}

bool FilePreferenceStorage::write(const std::string& contents, std::string& errorOut) {
    errorOut.clear();

    std::error_code ec;
    const bool createdFolder = fs::create_directories(folder_, ec);
    if (ec) {
        errorOut = "could not create folder " + folder_ + ": " + ec.message();
        return false;
    }
    if (createdFolder) {
        // Best effort: keeps a freshly made folder from vanishing on power loss.
        std::string ignored;
        const fs::path parent = fs::path(folder_).parent_path();
        fsyncFolder(parent.empty() ? "." : parent.string(), ignored);
    }

    // A unique name per save: a leftover from a killed save, or another instance's save,
    // must never be written into.
    std::string tempPath;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        tempPath = (fs::path(folder_) / (tempPrefix() + std::to_string(::getpid()) + "-" +
                                         std::to_string(tempCounter_++)))
                       .string();
        rawFd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (rawFd < 0 && errno != EEXIST) break;
    }
    if (rawFd < 0) {
        errorOut = "could not create a temp file in " + folder_ + ": " + errnoText(errno);
        return false;
    }

    FdGuard fd(rawFd);
    auto fail = [&](const std::string& reason) {
        errorOut = reason;
        if (fd.get() >= 0) fd.closeNow();
        ::unlink(tempPath.c_str());
        return false;
    };

    std::string reason;
    if (!writeAll(fd.get(), contents, reason)) return fail("could not write: " + reason);
    if (fsyncRetrying(fd.get()) != 0) return fail("could not flush to disk: " + errnoText(errno));
    if (fd.closeNow() != 0) return fail("could not close the temp file: " + errnoText(errno));
    if (std::rename(tempPath.c_str(), path_.c_str()) != 0) {
        return fail("could not replace the file: " + errnoText(errno));
    }
    // The new contents are in place; this only makes the rename survive a power loss.
    return fsyncFolder(folder_, errorOut);
}

std::optional<std::string> FilePreferenceStorage::quarantine(std::string& errorOut) {
    errorOut.clear();
    for (int n = 1; n <= 100000; ++n) {
        const std::string target = path_ + ".corrupt-" + std::to_string(n);
        if (renameNoReplace(path_, target) == 0) {
            std::string ignored;
            fsyncFolder(folder_, ignored);
            return target;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            errorOut = errnoText(errno);
            return std::nullopt;
        }
    }
    errorOut = "every .corrupt-N name is taken";
    return std::nullopt;
}

}  // namespace tolvaro

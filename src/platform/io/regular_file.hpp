#pragma once

#include <cstddef>
#include <string>

namespace tolvaro {

/// Opening files that someone may have swapped for something else: a FIFO or a device would
/// block the start or never end, and a link in the data folder would send writes elsewhere.
/// Nothing here ever blocks on opening, and only regular files are read or written.
class RegularFile final {
  public:
    enum class Status { Read, Missing, Refused };

    /// Reads the whole file (links are followed, but they must end at a regular file) into out.
    /// Missing when there is no such file or folder; Refused with a reason in errorOut for
    /// anything that is not a regular file, larger than maxBytes, or unreadable.
    static Status read(const std::string& path, std::size_t maxBytes, std::string& out,
                       std::string& errorOut);

    /// Opens for appending, creating it when missing: never through a link, and only a regular
    /// file. A descriptor, or -1 with the reason in errorOut.
    static int openAppend(const std::string& path, std::string& errorOut);
};

}  // namespace tolvaro

#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro {

enum class LogLevel { Info, Warning, Error };

/// The engine log: info, warning and error lines to stderr and, optionally, to a file.
/// Info lines are written exactly as given; warnings and errors carry a short prefix.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view message) { write(LogLevel::Info, message); }
    void warning(std::string_view message) { write(LogLevel::Warning, message); }
    void error(std::string_view message) { write(LogLevel::Error, message); }
    void write(LogLevel level, std::string_view message);

    /// Also appends every line to this file; false if it cannot be opened.
    bool openFile(const std::string& path);
    void setEchoToStderr(bool echo) { echo_ = echo; }

    /// Extra listeners (tests, the in-game notices); returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

    /// The text of a line as it appears in the log output.
    static std::string format(LogLevel level, std::string_view message);

private:
    bool echo_ = true;
    std::FILE* file_ = nullptr;
    int nextSinkId_ = 1;
    std::vector<std::pair<int, Sink>> sinks_;
};

}  // namespace tolvaro

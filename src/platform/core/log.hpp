#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro {

enum class LogLevel { Info, Warning, Error };

/// The engine log: info, warning and error lines to stderr and, optionally, to a file.
/// Info lines are written exactly as given; warnings and errors carry a short prefix. In the
/// file every line starts with the time of day it was written.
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

    /// Also writes every line to this file, started afresh with `firstLine` (when given) and
    /// then the lines held so far; false if it cannot be opened.
    bool openFile(const std::string& path, const std::string& firstLine = "");
    /// Keeps the lines written until a file is opened, so the file has them too.
    void holdLinesForFile() { holding_ = true; }
    void setEchoToStderr(bool echo) { echo_ = echo; }

    /// Extra listeners (tests, the in-game notices); returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

    /// The text of a line as it appears in the log output.
    static std::string format(LogLevel level, std::string_view message);

  private:
    bool echo_ = true;
    void toFile(const std::string& line);

    std::FILE* file_ = nullptr;
    bool holding_ = false;
    std::vector<std::string> held_;
    int nextSinkId_ = 1;
    std::vector<std::pair<int, Sink>> sinks_;
};

}  // namespace tolvaro

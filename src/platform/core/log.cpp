/*
 * Formats each line once and passes it to stderr, the log file and the sinks. While no file is
 * open and holding is on, lines are stamped and kept in memory, and openFile() writes them out in
 * order. Sinks get the level and the bare message, without the prefix or time.
 */
#include "platform/core/log.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace tolvaro {

Log::~Log() {
    if (file_) std::fclose(file_);
}

std::string Log::format(LogLevel level, std::string_view message) {
    switch (level) {
        case LogLevel::Info:
            return std::string(message);
        case LogLevel::Warning:
            return "warning: " + std::string(message);
        case LogLevel::Error:
            return "error: " + std::string(message);
    }
    return std::string(message);
}

namespace {

// "12:34:56.789 ": the time of day, to the millisecond.
std::string timeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Only the part below a second is kept: a count ending in 5789 ms gives 789.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace

void Log::toFile(const std::string& line) {
    const std::string stamped = timeOfDay() + line + "\n";
    std::fputs(stamped.c_str(), file_);
    // Flushed line by line, so that a crash of the program does not take the last lines with it.
    std::fflush(file_);
}

void Log::write(LogLevel level, std::string_view message) {
    const std::string line = format(level, message);
    if (echo_) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        toFile(line);
    } else if (holding_) {
        // Stamped now, so the file later shows when the line was logged, not when the file was
        // opened.
        held_.push_back(timeOfDay() + line + "\n");
    }
    // Copy: a sink may add or remove sinks while it runs.
    const auto sinks = sinks_;
    const std::string text(message);
    for (const auto& [id, sink] : sinks) sink(level, text);
}

bool Log::openFile(const std::string& path, const std::string& firstLine) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    // On failure the held lines and the holding flag stay, so a later successful call still writes
    // them.
    if (!file_) return false;
    if (!firstLine.empty()) toFile(firstLine);
    // Held lines already carry their time and line break, so they bypass toFile().
    for (const std::string& line : held_) std::fputs(line.c_str(), file_);
    std::fflush(file_);
    held_.clear();
    holding_ = false;
    // Everywhere else the first line is an info line like any other.
    if (!firstLine.empty()) {
        if (echo_) {
            std::fputs(firstLine.c_str(), stderr);
            std::fputc('\n', stderr);
        }
        const auto sinks = sinks_;
        for (const auto& [id, sink] : sinks) sink(LogLevel::Info, firstLine);
    }
    return true;
}

int Log::addSink(Sink sink) {
    // Ids are not reused after removal, so removing an old id again cannot hit a newer sink.
    const int id = nextSinkId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(),
                                [id](const auto& entry) { return entry.first == id; }),
                 sinks_.end());
}

}  // namespace tolvaro

#include "platform/core/log.hpp"

#include <algorithm>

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

void Log::write(LogLevel level, std::string_view message) {
    const std::string line = format(level, message);
    if (echo_) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    // Copy: a sink may add or remove sinks while it runs.
    const auto sinks = sinks_;
    const std::string text(message);
    for (const auto& [id, sink] : sinks) sink(level, text);
}

bool Log::openFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

int Log::addSink(Sink sink) {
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

#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvaro {

/// Bad command-line arguments; the program prints the message and exits with code 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The command line. Tests, the bot, benchmarks and replays rely on it: keep it stable.
struct Options {
    std::string scene = "scene_intro";
    /// Without one the session draws a fresh seed (a replayed script brings its own).
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<std::string> inputFile;
    std::optional<std::string> recordFile;
    std::optional<std::string> dumpFile;
    std::vector<std::string> watch;
    std::vector<std::string> watchAll;
    std::optional<std::string> logFile;
    std::optional<std::string> configFile;
    std::optional<std::string> screenshotFile;
    std::int64_t screenshotFrame = 1;
    std::vector<std::string> assetDirs;
    bool bot = false;
    /// A shared run to watch (its code, or a link carrying it).
    std::optional<std::string> watchRun;
    /// Start on the course of the day.
    bool daily = false;
    /// The day the game takes for today ("YYYY-MM-DD").
    std::optional<std::string> date;
    bool help = false;
    bool version = false;

    /// Throws UsageError.
    static Options parse(const std::vector<std::string>& args);
    static std::string usage();
};

}  // namespace tolvaro

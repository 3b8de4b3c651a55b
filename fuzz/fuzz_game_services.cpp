// The local game services' files in the data folder: any bytes load (a damaged file is set
// aside and the services start afresh), and what the services keep saves back to a file that
// loads to the same bests, progress and totals.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/core/log.hpp"
#include "platform/io/config.hpp"
#include "platform/services/local_device.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/main_thread_queue.hpp"

namespace {

namespace fs = std::filesystem;

// Made once per process and reused by every input. mkdtemp writes the unique name over the X's in
// place, so the pattern is the path afterwards.
const std::string& folder() {
    static const std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "tolvaro-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) __builtin_trap();
        return pattern;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tolvaro::Log log;
    static const tolvaro::Config config = [] {
        log.setEchoToStderr(false);
        return tolvaro::Config::parse(R"({"gameServices": {"signedIn": true}})", "fuzz");
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    // Files left by the previous input would otherwise be loaded with this one, and a failing
    // input would not fail again on its own.
    fs::remove_all(folder(), ec);
    fs::create_directories(folder(), ec);
    for (const char* name :
         {tolvaro::LocalGameServices::kFileName, tolvaro::LocalDevice::kFileName}) {
        // Both files get the same bytes. The stream is a temporary, closed at the end of this
        // statement, so the bytes are written out before the services open the files.
        std::ofstream(fs::path(folder()) / name, std::ios::binary) << bytes;
    }
    const std::string board = "board.distance";
    tolvaro::MainThreadQueue queue;
    std::optional<std::int64_t> best;
    double progress = 0;
    std::uint64_t total = 0;
    {
        // This block ends the first services' life before `again` opens the folder, so `again` can
        // know their values only from the files.
        tolvaro::LocalGameServices games(config, folder(), queue, log);
        games.loadScores(board, [](const std::vector<tolvaro::LeaderboardEntry>&) {});
        games.reportScore(std::numeric_limits<std::int64_t>::max(), board, nullptr);
        // 150 is out of range on purpose: the check below wants the progress kept within 0 to 100.
        games.reportProgress("ach.distance.50", 150, nullptr);
        games.increment("event.coins", std::numeric_limits<std::uint32_t>::max());
        queue.run();
        best = games.bestScore(board);
        progress = games.achievementProgress("ach.distance.50");
        total = games.eventCount("event.coins");
        if (progress < 0 || progress > 100) __builtin_trap();
        tolvaro::LocalDevice device(config, folder(), queue, log);
        std::string id;
        device.requestAdvertisingId([&id](const std::string& got) { id = got; });
        // The answer may come through the queue, so it is run before the id is checked and while
        // `id`, captured by reference, still exists.
        queue.run();
        if (id.empty()) __builtin_trap();
    }
    tolvaro::LocalGameServices again(config, folder(), queue, log);
    // The progress is compared exactly, so the file must keep the double without rounding.
    if (again.bestScore(board) != best ||
        again.achievementProgress("ach.distance.50") != progress ||
        again.eventCount("event.coins") != total)
        __builtin_trap();
    queue.clear();
    return 0;
}

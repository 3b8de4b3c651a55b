// The data folder failing under a running game (a full disk, a read-only folder) and a damaged
// save at start: the game plays on, says so once, and loses nothing that was saved.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/io/file_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "reliability/bot_session.hpp"
#include "reliability/child_process.hpp"
#include "state/general.hpp"
#include "state/saved_keys.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

namespace fs = std::filesystem;

// Plain play without videos: no revives stretch the runs.
constexpr const char* kNoVideos = R"({"ads": {"available": false}})";
constexpr std::int64_t kFramesPerGameOver = 20000;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string prefsPath(const std::string& dataDir) {
    return dataDir + "/" + FilePreferenceStorage::kFileName;
}

// What a player has after a while: coins, a best score, a bought character.
constexpr int kOldCoins = 57;
constexpr int kOldBest = 123;
const std::string kOldSave = R"({
  "ints": {
    "HighScore": 123,
    "RateMyAppTolvaro": 0,
    "TotalCoinsCollected": 57,
    "misc/character_ninja_unlocked": 1
  },
  "strings": {},
  "version": 1
}
)";

// The saved values as a fresh store reads them; `problems` gets any line the load logged.
std::map<std::string, int> savedInts(const std::string& dataDir, std::string& problems) {
    Log log;
    log.setEchoToStderr(false);
    CapturedLog lines(log);
    PreferenceStore store(FilePreferenceStorage::inFolder(dataDir), log);
    for (const auto& [level, line] : lines.lines()) problems += line + "\n";
    std::map<std::string, int> ints;
    for (const auto& [key, value] : store.entries())
        if (const int* n = std::get_if<int>(&value)) ints[key] = *n;
    return ints;
}

/// A way to make every write into the data folder fail, inside the child only.
struct StorageFault {
    const char* name;
    // Runs before the game starts its threads (empty, or why this way cannot work here).
    std::function<std::string()> prepare;
    // Empty when in place; else why this way cannot work here (the test is skipped).
    std::function<std::string(const std::string& dataDir)> apply;
    // Back to a working folder; empty or what failed.
    std::function<std::string(const std::string& dataDir)> repair;
};

bool canCreateFileIn(const std::string& folder) {
    const std::string probe = folder + "/probe";
    const bool created = static_cast<bool>(std::ofstream(probe));
    ::unlink(probe.c_str());
    return created;
}

rlimit originalFileSize{};

const std::vector<StorageFault>& storageFaults() {
    static const std::vector<StorageFault> faults = {
        {"full disk", [] { return std::string(); },
         // Past the file size limit writes fail as they do on a full disk, for root as well.
         [](const std::string&) -> std::string {
             ::getrlimit(RLIMIT_FSIZE, &originalFileSize);
             ::signal(SIGXFSZ, SIG_IGN);
             rlimit tiny = originalFileSize;
             tiny.rlim_cur = 64;
             if (::setrlimit(RLIMIT_FSIZE, &tiny) != 0) return std::strerror(errno);
             return "";
         },
         [](const std::string&) -> std::string {
             if (::setrlimit(RLIMIT_FSIZE, &originalFileSize) != 0) return std::strerror(errno);
             return "";
         }},
        {"read-only folder",
         // Permissions stop other users; root gets a read-only view of the folder in a mount
         // namespace of the child's own, entered before the game's save writer thread starts
         // (a namespace is a thread's own).
         []() -> std::string {
             if (::geteuid() != 0) return "";
             if (::unshare(CLONE_NEWNS) != 0 ||
                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                 return std::string("no private mount namespace: ") + std::strerror(errno);
             return "";
         },
         [](const std::string& dir) -> std::string {
             if (::geteuid() != 0) {
                 ::chmod(dir.c_str(), 0555);
             } else if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                        ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                nullptr) != 0) {
                 return std::string("no private read-only mount: ") + std::strerror(errno);
             }
             return canCreateFileIn(dir) ? "the folder stays writable" : "";
         },
         [](const std::string& dir) -> std::string {
             if (::geteuid() != 0) {
                 ::chmod(dir.c_str(), 0755);
             } else if (::umount2(dir.c_str(), 0) != 0) {
                 return std::string("umount: ") + std::strerror(errno);
             }
             return canCreateFileIn(dir) ? "" : "the folder stays read-only";
         }},
    };
    return faults;
}

// Runs in the child: several game overs with every save failing, then one with saving repaired.
std::string playWithFailingStorage(const StorageFault& fault, const std::string& dataDir) {
    std::string report;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) report += what + "\n";
        return ok;
    };
    if (const std::string why = fault.prepare(); !why.empty()) return "SKIP " + why;
    // The fault comes once the game runs (the fixture writes its settings into the folder).
    BotSession session("Main", kNoVideos, 7, dataDir);
    AppFixture& fx = session.fx();
    if (const std::string why = fault.apply(dataDir); !why.empty()) return "SKIP " + why;
    if (!check(session.playGameOvers(3, 3 * kFramesPerGameOver), "fewer than 3 game overs"))
        return report;
    const std::string failed = "could not save preferences to " + prefsPath(dataDir);
    check(fx.log().count(failed) == 1,
          "the failure was logged " + std::to_string(fx.log().count(failed)) + " times");
    // Each file that cannot be written is reported once, not at every save.
    std::map<std::string, int> perFile;
    for (const auto& [level, line] : fx.log().lines()) {
        if (level != LogLevel::Error || line.find("save") == std::string::npos) continue;
        perFile[line.substr(0, line.find(':'))]++;
    }
    for (const auto& [what, times] : perFile)
        check(times == 1, "logged " + std::to_string(times) + " times: " + what);
    check(readBytes(prefsPath(dataDir)) == kOldSave, "the old save was touched");
    check(General::TotalCoinsCollected >= kOldCoins, "coins lost in memory");
    check(General::HighScore >= kOldBest, "best score lost in memory");
    check(fx.app().prefs().getInt(SavedKeys::TotalCoinsCollected) == General::TotalCoinsCollected,
          "the coins in memory are not the ones to be saved");
    check(fx.app().prefs().getInt("misc/character_ninja_unlocked") == 1, "character lost");

    if (const std::string why = fault.repair(dataDir); !why.empty()) return report + why;
    check(session.playGameOvers(1, kFramesPerGameOver), "no game over after the repair");
    check(fx.log().count("saving preferences to " + prefsPath(dataDir) + " works again") == 1,
          "the recovery was not logged once");
    std::string problems;
    const auto saved = savedInts(dataDir, problems);
    check(problems.empty(), "the new save does not load: " + problems);
    const auto at = [&](const char* key) {
        const auto it = saved.find(key);
        return it == saved.end() ? -1 : it->second;
    };
    check(at(SavedKeys::TotalCoinsCollected) == General::TotalCoinsCollected,
          "saved coins " + std::to_string(at(SavedKeys::TotalCoinsCollected)) + ", played " +
              std::to_string(General::TotalCoinsCollected));
    check(at(SavedKeys::HighScore) == General::HighScore, "best score not saved");
    check(at("misc/character_ninja_unlocked") == 1, "character not saved");
    return report;
}

TEST(StorageFaultTest, SavingFailsUnderARunningGameAndNothingSavedIsLost) {
    for (const StorageFault& fault : storageFaults()) {
        SCOPED_TRACE(fault.name);
        const std::string dataDir = makeTempDir();
        writeBytes(prefsPath(dataDir), kOldSave);
        const std::string report =
            ChildProcess::run([&] { return playWithFailingStorage(fault, dataDir); });
        if (report.rfind("SKIP ", 0) == 0) {
            std::printf("%s not exercised: %s\n", fault.name, report.c_str() + 5);
            continue;
        }
        EXPECT_EQ(report, "");
        // The child's repaired save is what a restarted game finds.
        std::string problems;
        const auto saved = savedInts(dataDir, problems);
        EXPECT_EQ(problems, "");
        EXPECT_GE(saved.at(SavedKeys::TotalCoinsCollected), kOldCoins);
        EXPECT_GE(saved.at(SavedKeys::HighScore), kOldBest);
        fs::remove_all(dataDir);
    }
}

/// A damaged data folder as a game might find it at start.
struct Damage {
    const char* name;
    std::function<void(const std::string& dataDir)> make;
};

const std::vector<Damage>& damages() {
    static const std::vector<Damage> cases = {
        {"save cut off halfway",
         [](const std::string& d) { writeBytes(prefsPath(d), kOldSave.substr(0, 70)); }},
        {"binary garbage",
         [](const std::string& d) {
             std::string bytes;
             for (int i = 0; i < 700; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
             writeBytes(prefsPath(d), bytes);
         }},
        {"empty file", [](const std::string& d) { writeBytes(prefsPath(d), ""); }},
        {"coins that are not a number",
         [](const std::string& d) {
             writeBytes(prefsPath(d),
                        R"({"version":1,"ints":{"TotalCoinsCollected":"lots"},"strings":{}})");
         }},
        {"larger than any save",
         [](const std::string& d) {
             writeBytes(prefsPath(d), "{\"version\":1,");
             fs::resize_file(prefsPath(d), FilePreferenceStorage::kMaxFileBytes + 1);
         }},
        {"a folder in its place",
         [](const std::string& d) {
             fs::create_directory(prefsPath(d));
             writeBytes(prefsPath(d) + "/inside", "x");
         }},
        {"every file of the folder damaged",
         [](const std::string& d) {
             for (const char* name :
                  {FilePreferenceStorage::kFileName, "game_services.json", "device.json"})
                 writeBytes(d + "/" + name, "{\"truncated\": [1, 2");
         }},
    };
    return cases;
}

// What is at a path: the bytes of a file, the listing of a folder.
std::string snapshot(const std::string& path) {
    if (!fs::is_directory(path)) return readBytes(path);
    std::string listing = "folder:";
    for (const auto& entry : fs::directory_iterator(path))
        listing += entry.path().filename().string() + ";";
    return listing;
}

TEST(StorageFaultTest, ADamagedSaveAtStartIsKeptAsideAndTheGamePlaysOn) {
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        const std::string dataDir = makeTempDir();
        damage.make(dataDir);
        const std::string damaged = snapshot(prefsPath(dataDir));
        const std::string keptAt = prefsPath(dataDir) + ".corrupt-1";

        BotSession session("Main", kNoVideos, 3, dataDir);
        AppFixture& fx = session.fx();
        EXPECT_EQ(fx.log().count("preferences file " + prefsPath(dataDir)), 1);
        EXPECT_EQ(fx.log().count("it was kept as " + keptAt), 1);
        EXPECT_EQ(fx.log().countLevel(LogLevel::Error), 1);
        EXPECT_EQ(snapshot(keptAt), damaged);
        EXPECT_EQ(General::TotalCoinsCollected, 0);

        ASSERT_TRUE(session.playGameOvers(1, kFramesPerGameOver));
        EXPECT_EQ(fx.log().countLevel(LogLevel::Error), 1);
        std::string problems;
        const auto saved = savedInts(dataDir, problems);
        EXPECT_EQ(problems, "");
        EXPECT_EQ(saved.count(SavedKeys::RateMyApp), 1u);
        EXPECT_EQ(saved.at(SavedKeys::TotalCoinsCollected), General::TotalCoinsCollected);
        // The damaged copy stays for rescue by hand, whatever the game saved since.
        EXPECT_EQ(snapshot(keptAt), damaged);
        fs::remove_all(dataDir);
    }
}

}  // namespace
}  // namespace tolvaro::test

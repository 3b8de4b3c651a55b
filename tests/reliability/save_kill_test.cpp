// Saves killed at random moments: the preference file always holds the last save that completed,
// whole. TOLVARO_KILL_ROUNDS sets how many kills each test makes (a few hundred by default;
// thousands for a long run).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/bot.hpp"
#include "platform/core/log.hpp"
#include "platform/io/file_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "state/saved_keys.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

namespace fs = std::filesystem;

int killRounds(int normal) {
    const char* text = std::getenv("TOLVARO_KILL_ROUNDS");
    if (!text || !*text) return normal;
    return std::max(1, std::atoi(text));
}

void busyWait(std::chrono::microseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Saves of very different sizes, so a kill lands in the write of a small save, deep inside a
// large one, in the flush or around the rename.
constexpr int kValueKeys = 6;

std::size_t paddingBytes(int counter) {
    static const std::size_t sizes[] = {16, 900, 8 * 1024, 3, 32 * 1024, 2 * 1024};
    return sizes[static_cast<std::size_t>(counter) % (sizeof sizes / sizeof sizes[0])];
}

std::string padding(int counter, int key) {
    const std::string unit = std::to_string(counter) + "/" + std::to_string(key) + ";";
    std::string text;
    while (text.size() < paddingBytes(counter)) text += unit;
    return text;
}

void fill(PreferenceStore& store, int counter) {
    store.setInt("counter", counter);
    for (int key = 0; key < kValueKeys; ++key) {
        store.setInt("coins-" + std::to_string(key), counter * 10 + key);
        store.setString("pad-" + std::to_string(key), padding(counter, key));
    }
}

// Empty when every value belongs to the save of "counter".
std::string mixedSaves(const PreferenceStore& store) {
    const int counter = store.getInt("counter", -1);
    if (store.entries().size() != 1 + 2 * kValueKeys)
        return std::to_string(store.entries().size()) + " values";
    for (int key = 0; key < kValueKeys; ++key) {
        if (store.getInt("coins-" + std::to_string(key), -1) != counter * 10 + key)
            return "coins-" + std::to_string(key) + " is from another save";
        if (store.getString("pad-" + std::to_string(key)) != padding(counter, key))
            return "pad-" + std::to_string(key) + " is from another save";
    }
    return "";
}

// The child: saves forever, each time with the next counter, and writes each counter to the
// pipe once its save has returned.
[[noreturn]] void saveForever(const std::string& path, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore store(std::make_unique<FilePreferenceStorage>(path), log);
    int counter = store.getInt("counter", 0);
    for (;;) {
        fill(store, ++counter);
        if (!store.save()) ::_exit(3);
        if (::write(reportFd, &counter, sizeof counter) != sizeof counter) ::_exit(4);
    }
}

struct KilledChild {
    int lastReported = -1;  // the last save the child reported complete
    int reports = 0;
    int status = 0;
};

// Starts a saving child, lets it run for a random time after its first completed save, kills it
// and collects every report it managed to send.
KilledChild killWhileSaving(const std::string& path, std::mt19937& random, long long maxDelayUs) {
    KilledChild result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        saveForever(path, fds[1]);
    }
    ::close(fds[1]);
    int counter = 0;
    if (::read(fds[0], &counter, sizeof counter) == sizeof counter) {
        result.lastReported = counter;
        result.reports = 1;
        busyWait(std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, maxDelayUs)(random)));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &result.status, 0);
    while (::read(fds[0], &counter, sizeof counter) == sizeof counter) {
        result.lastReported = counter;
        ++result.reports;
    }
    ::close(fds[0]);
    return result;
}

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveKillTest, TheFileAlwaysHoldsTheLastCompletedSave) {
    const std::string folder = makeTempDir();
    const std::string path = folder + "/" + FilePreferenceStorage::kFileName;
    const int rounds = killRounds(300);

    // Spread the kills over a few saves' time, measured here, so they land anywhere in one.
    std::chrono::microseconds perSave{};
    {
        Log log;
        log.setEchoToStderr(false);
        PreferenceStore store(std::make_unique<FilePreferenceStorage>(path), log);
        const auto start = std::chrono::steady_clock::now();
        for (int counter = 1; counter <= 6; ++counter) {
            fill(store, counter);
            ASSERT_TRUE(store.save());
        }
        perSave = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - start) /
                  6;
    }
    const long long maxDelayUs = std::max<long long>(300, 4 * perSave.count());
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", up to " + std::to_string(maxDelayUs) +
                 " us after the first save");
    std::mt19937 random(seed);

    int previous = 6;
    int killedBetweenSaveAndReport = 0;
    int leftovers = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const KilledChild killed = killWhileSaving(path, random, maxDelayUs);
        ASSERT_GE(killed.reports, 1)
            << "the child ended before its first save, status " << killed.status;
        ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
            << "status " << killed.status;
        if (folderNames(folder).size() > 1) ++leftovers;

        Log log;
        log.setEchoToStderr(false);
        CapturedLog lines(log);
        PreferenceStore loaded(std::make_unique<FilePreferenceStorage>(path), log);
        ASSERT_EQ(lines.lines().size(), 0u) << lines.lines().front().second;
        const int counter = loaded.getInt("counter", -1);
        // The save that returned last is there, or the one after it, which was complete on
        // disk but not yet reported when the kill came. Nothing older, nothing half.
        ASSERT_GE(counter, killed.lastReported);
        ASSERT_LE(counter, killed.lastReported + 1);
        ASSERT_GT(counter, previous);
        ASSERT_EQ(mixedSaves(loaded), "");
        // Loading cleared whatever a killed save left behind.
        ASSERT_EQ(folderNames(folder), std::vector<std::string>{FilePreferenceStorage::kFileName});
        if (counter == killed.lastReported + 1) ++killedBetweenSaveAndReport;
        previous = counter;
    }
    // Guards the test itself: some kills must have caught a save in flight.
    EXPECT_GT(leftovers + killedBetweenSaveAndReport, 0);
    RecordProperty("rounds", rounds);
    RecordProperty("killed_with_a_temp_file", leftovers);
}

// The real game, killed at random moments while the bot plays and the game saves at each game
// over: every kill leaves a save that loads without complaint, and coins and the best score
// never go down from one kill to the next.
TEST(SaveKillTest, KillingTheGameNeverLosesCoinsOrTheBestScore) {
    const std::string dataDir = makeTempDir();
    const std::string path = dataDir + "/" + FilePreferenceStorage::kFileName;
    const int rounds = std::max(1, killRounds(300) / 15);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    int coins = 0;
    int best = 0;
    int progressed = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::uint64_t gameSeed = random();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            AppFixture fx("Main", R"({"ads": {"available": false}})", gameSeed, dataDir);
            Bot bot;
            const char ready = 1;
            if (::write(fds[1], &ready, 1) != 1) ::_exit(4);
            // Progress saved (coins banked or a new best, written once the frame ends) is told
            // to the parent.
            auto progress = [&fx] {
                return std::pair(fx.ctx().prefs().getInt(SavedKeys::TotalCoinsCollected),
                                 fx.ctx().prefs().getInt(SavedKeys::HighScore));
            };
            auto saved = progress();
            for (;;) {
                bot.think(fx.engine());
                fx.step();
                if (progress() != saved) {
                    saved = progress();
                    if (::write(fds[1], &ready, 1) != 1) ::_exit(5);
                }
            }
        }
        ::close(fds[1]);
        char ready = 0;
        const bool started = ::read(fds[0], &ready, 1) == 1;
        // Every fifth round waits for some progress to be saved, so there is some however slow
        // the machine is; the kill still lands at a random moment after it.
        bool ended = true;
        if (started && round % 5 == 1) ended = ::read(fds[0], &ready, 1) == 1;
        if (started)
            busyWait(std::chrono::microseconds(
                std::uniform_int_distribution<long long>(0, 200000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);  // only now: a closed pipe would end the game at its next game over
        ASSERT_TRUE(started) << "the game did not start, status " << status;
        ASSERT_TRUE(ended) << "the game died before it saved progress, status " << status;

        Log log;
        log.setEchoToStderr(false);
        CapturedLog lines(log);
        PreferenceStore saved(std::make_unique<FilePreferenceStorage>(path), log);
        ASSERT_EQ(lines.lines().size(), 0u) << lines.lines().front().second;
        const int nowCoins = saved.getInt(SavedKeys::TotalCoinsCollected);
        const int nowBest = saved.getInt(SavedKeys::HighScore);
        ASSERT_GE(nowCoins, coins);
        ASSERT_GE(nowBest, best);
        if (nowCoins > coins || nowBest > best) ++progressed;
        coins = nowCoins;
        best = nowBest;
    }
    // Guards the test itself: the games got far enough to save some progress.
    EXPECT_GT(progressed, 0);
    RecordProperty("coins", coins);
    RecordProperty("best", best);
}

}  // namespace
}  // namespace tolvaro::test

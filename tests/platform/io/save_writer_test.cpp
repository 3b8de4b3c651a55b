/*
 * Checks the order, merging and reporting of saves handed to SaveWriter. By default the writes run
 * on another thread, and a save still waiting is replaced by a newer one for the same storage.
 * Outcomes are kept until the submitting thread calls poll or flush; in Inline mode submit does it
 * all itself. RecordingStorage stands in for the disk and can hold its first write, which lets a
 * test queue more saves at a known moment.
 */
#include "platform/io/save_writer.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tolvaro::test {
namespace {

/// Storage that records every write, in one list shared by all of them; the first write can
/// be held until the test lets it go.
class RecordingStorage final : public PreferenceStorage {
  public:
    // Has to outlive the storages and the writer, which is why each test declares it first.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> writes;  // "name=contents" in the order they happened
        bool holdFirst = false;
        bool firstEntered = false;
        std::thread::id writerThread;
    };

    RecordingStorage(std::string name, Shared& shared, bool fails = false)
        : name_(std::move(name)), shared_(shared), fails_(fails) {}

    std::optional<std::string> read(std::string&) override { return std::nullopt; }
    bool write(const std::string& contents, std::string& errorOut) override {
        std::unique_lock lock(shared_.mutex);
        shared_.writerThread = std::this_thread::get_id();
        // Only the first write over all storages can be held; later ones find `firstEntered` set
        // and pass straight through.
        if (!shared_.firstEntered) {
            shared_.firstEntered = true;
            shared_.changed.notify_all();
            // Waiting gives up the mutex, so the test can see `firstEntered` and later clear
            // `holdFirst`. Without the hold this falls through at once.
            shared_.changed.wait(lock, [&] { return !shared_.holdFirst; });
        }
        // Recorded even when the storage is set to fail, so tests can check the order of failed
        // writes too.
        shared_.writes.push_back(name_ + "=" + contents);
        if (fails_) errorOut = "disk full";
        return !fails_;
    }
    std::optional<std::string> quarantine(std::string&) override { return std::nullopt; }
    std::string location() const override { return name_; }

  private:
    std::string name_;
    Shared& shared_;
    bool fails_;
};

TEST(SaveWriterTest, KeepsTheOrderAndWritesOnlyTheLastOfWaitingSaves) {
    RecordingStorage::Shared shared;
    shared.holdFirst = true;
    auto prefs = std::make_shared<RecordingStorage>("prefs", shared);
    auto games = std::make_shared<RecordingStorage>("games", shared);
    std::vector<std::string> outcomes;
    auto note = [&](const std::string& what) {
        return [&outcomes, what](bool ok, const std::string&) {
            outcomes.push_back(what + (ok ? " ok" : " failed"));
        };
    };
    SaveWriter writer;
    writer.submit(prefs, "1", note("prefs 1"));
    {
        // The first save is on its way to the disk and held there.
        std::unique_lock lock(shared.mutex);
        shared.changed.wait(lock, [&] { return shared.firstEntered; });
    }
    writer.submit(prefs, "2", note("prefs 2"));
    writer.submit(games, "1", note("games 1"));
    // Replaces the waiting prefs 2 but keeps its turn, so prefs 3 is written ahead of games 1.
    writer.submit(prefs, "3", note("prefs 3"));
    EXPECT_EQ(writer.pending(), 3u);  // the one being written, then prefs 3 and games 1
    writer.poll();
    EXPECT_TRUE(outcomes.empty());  // nothing is done while the disk holds the first save
    {
        std::lock_guard lock(shared.mutex);
        // Changed under the mutex so that the waiting writer cannot miss the change between its
        // check and its sleep.
        shared.holdFirst = false;
    }
    shared.changed.notify_all();
    writer.flush();
    EXPECT_EQ(shared.writes, (std::vector<std::string>{"prefs=1", "prefs=3", "games=1"}));
    // The replaced prefs 2 still gets its outcome, taken from the write of prefs 3, so there are
    // four outcomes for three writes.
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"prefs 1 ok", "prefs 2 ok", "prefs 3 ok", "games 1 ok"}));
    EXPECT_NE(shared.writerThread, std::this_thread::get_id());
    EXPECT_EQ(writer.pending(), 0u);
}

TEST(SaveWriterTest, OutcomesArriveOnlyInPollAndTheEndWritesWhatWaits) {
    RecordingStorage::Shared shared;
    auto failing = std::make_shared<RecordingStorage>("full", shared, true);
    std::vector<std::string> errors;
    {
        SaveWriter writer;
        writer.submit(failing, "a", [&](bool ok, const std::string& error) {
            EXPECT_FALSE(ok);
            errors.push_back(error);
        });
        writer.flush();
        EXPECT_EQ(errors, std::vector<std::string>{"disk full"});
        writer.submit(failing, "b",
                      [&](bool, const std::string& error) { errors.push_back(error); });
        writer.submit(failing, "c", nullptr);
    }
    // The writer's end waited for both; their outcomes had nobody left to hear them.
    std::lock_guard lock(shared.mutex);
    // Only the last write is checked: "b" may already be on its way when "c" arrives, or may be
    // replaced by it, depending on the threads.
    EXPECT_EQ(shared.writes.back(), "full=c");
    EXPECT_EQ(errors.size(), 1u);
}

TEST(SaveWriterTest, InlineWritesAtOnce) {
    RecordingStorage::Shared shared;
    auto prefs = std::make_shared<RecordingStorage>("prefs", shared);
    SaveWriter writer(SaveWriter::Mode::Inline);
    bool done = false;
    writer.submit(prefs, "x", [&](bool ok, const std::string&) { done = ok; });
    // Neither poll nor flush was called, so the callback has to run inside submit.
    EXPECT_TRUE(done);
    EXPECT_EQ(shared.writes, std::vector<std::string>{"prefs=x"});
    EXPECT_EQ(shared.writerThread, std::this_thread::get_id());
}

}  // namespace
}  // namespace tolvaro::test

#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/preference_storage.hpp"

namespace tolvaro {

/// Hears how a file's saves went, on the owner's thread.
class SaveReporter {
  public:
    virtual ~SaveReporter() = default;
    /// Logs as the owner likes; returns ok.
    virtual bool report(bool ok, const std::string& error) = 0;
};

/// Writes saves on a thread of its own so that no frame waits for the disk. Saves are written
/// in the order they were asked for; a save asked for while an older one to the same storage
/// still waits takes that one's place with the newer contents, so the last state always wins
/// and a slow disk cannot pile saves up. Each write is the storage's own whole replace, so a
/// kill leaves the old or the new contents. Outcomes come back on the owner's thread in poll().
class SaveWriter final {
  public:
    /// Runs in poll() or flush(), on the thread that calls them.
    using Done = std::function<void(bool ok, const std::string& error)>;
    /// Inline writes at once in submit(): for a build without threads, and for tests.
    enum class Mode { Background, Inline };

    explicit SaveWriter(Mode mode = Mode::Background);
    /// Writes every save still waiting before it returns; their outcomes are dropped.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void submit(std::shared_ptr<PreferenceStorage> storage, std::string contents, Done done);
    /// One save of a file: through `writer` when there is one (queued: true; the outcome goes
    /// to `reporter` later, unless it is gone by then), else written at once and reported.
    static bool save(SaveWriter* writer, const std::shared_ptr<PreferenceStorage>& storage,
                     std::string contents, const std::shared_ptr<SaveReporter>& reporter);
    /// Hands over the outcomes that arrived since the last call.
    void poll();
    /// Waits until everything submitted so far is written, then poll().
    void flush();
    /// Saves waiting or being written.
    std::size_t pending() const;

  private:
    struct Job {
        std::shared_ptr<PreferenceStorage> storage;
        std::string contents;
        std::vector<Done> done;
    };
    struct Outcome {
        std::vector<Done> done;
        bool ok = false;
        std::string error;
    };

    void run();
    static Outcome write(Job& job);

    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::vector<Outcome> finished_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tolvaro

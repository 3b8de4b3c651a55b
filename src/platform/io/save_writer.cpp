/*
 * Runs storage writes on the caller's thread or on one worker thread fed by a queue. In background
 * mode submit() queues a job, run() writes it, and the outcome waits in finished_ until poll() or
 * flush() runs the callbacks on its caller's thread. mutex_ guards the queue, the outcomes and
 * both flags, and is held neither during a write nor during a callback.
 */
#include "platform/io/save_writer.hpp"

#include <algorithm>
#include <exception>

namespace tolvaro {

SaveWriter::SaveWriter(Mode mode) : mode_(mode) {
    // Started in the body, when the mutex, queue and flags that run() uses already exist.
    if (mode_ == Mode::Background) thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Turns a standard exception from the storage into a failed outcome; escaping on the worker
// thread, it would end the program.
SaveWriter::Outcome SaveWriter::write(Job& job) {
    Outcome outcome;
    outcome.done = std::move(job.done);
    try {
        outcome.ok = job.storage->write(job.contents, outcome.error);
    } catch (const std::exception& e) {
        outcome.ok = false;
        outcome.error = e.what();
    }
    return outcome;
}

void SaveWriter::submit(std::shared_ptr<PreferenceStorage> storage, std::string contents,
                        Done done) {
    if (!storage) return;
    if (mode_ == Mode::Inline) {
        Job job{std::move(storage), std::move(contents), {}};
        if (done) job.done.push_back(std::move(done));
        Outcome outcome = write(job);
        for (Done& d : outcome.done) d(outcome.ok, outcome.error);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A job being written has already left the queue, so newer contents for its storage get a
        // job of their own and never alter text in use. Callbacks of merged saves are all kept and
        // share the result of the one write.
        auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                    [&](const Job& job) { return job.storage == storage; });
        if (waiting != queue_.end()) {
            // Older contents that nobody will read again: write only the newest, in its place.
            waiting->contents = std::move(contents);
            if (done) waiting->done.push_back(std::move(done));
        } else {
            Job job{std::move(storage), std::move(contents), {}};
            if (done) job.done.push_back(std::move(done));
            queue_.push_back(std::move(job));
        }
    }
    wake_.notify_one();
}

bool SaveWriter::save(SaveWriter* writer, const std::shared_ptr<PreferenceStorage>& storage,
                      std::string contents, const std::shared_ptr<SaveReporter>& reporter) {
    if (writer) {
        std::weak_ptr<SaveReporter> heard = reporter;
        writer->submit(storage, std::move(contents), [heard](bool ok, const std::string& error) {
            if (auto alive = heard.lock()) alive->report(ok, error);
        });
        return true;
    }
    Job job{storage, std::move(contents), {}};
    const Outcome outcome = write(job);
    return reporter->report(outcome.ok, outcome.error);
}

void SaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // Stopping, and everything is written.
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        Outcome outcome = write(job);
        lock.lock();
        writing_ = false;
        // Stored under the same lock that clears writing_, so a flush() that sees the writer idle
        // finds this outcome in its poll().
        finished_.push_back(std::move(outcome));
        if (queue_.empty()) idle_.notify_all();
    }
}

void SaveWriter::poll() {
    std::vector<Outcome> outcomes;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets a callback call submit() or poll() without deadlocking on
        // mutex_.
        outcomes.swap(finished_);
    }
    for (Outcome& outcome : outcomes) {
        for (Done& done : outcome.done) {
            if (done) done(outcome.ok, outcome.error);
        }
    }
}

void SaveWriter::flush() {
    {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, since the last job leaves it before its write begins.
        idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }
    poll();
}

std::size_t SaveWriter::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (writing_ ? 1 : 0);
}

}  // namespace tolvaro

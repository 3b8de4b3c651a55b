/*
 * Steps coroutines and delayed calls against the frame clock. start runs a routine up to its first
 * wait and stores its handle; step resumes the stored ones whose wait is over, drops the finished
 * ones and then sends the calls that are due. The scheduler owns each stored coroutine frame, and
 * a finished one stays suspended at its end, so its handle has to be destroyed by hand.
 */
#include "platform/core/routine.hpp"

#include <exception>

#include "platform/core/context.hpp"
#include "platform/core/frame_clock.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro {

namespace {
// A routine that throws ends there; the message is logged by whoever resumed it.
thread_local std::string routineFailure;
}  // namespace

// The exception stops here instead of leaving resume(): only its text is kept, and the coroutine
// goes on to its final suspend, so done() is true afterwards.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        routineFailure = e.what();
    } catch (...) {
        routineFailure = "unknown error";
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Scheduler::Scheduler(const FrameClock& clock, Log& log) : clock_(clock), log_(log) {}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    calls_.clear();
}

void Scheduler::resume(Entry& e) {
    routineFailure.clear();
    e.handle.resume();
    if (!routineFailure.empty()) log_.error("a routine stopped with an error: " + routineFailure);
}

void Scheduler::start(GameObject& owner, Routine routine) {
    Entry e;
    e.owner = owner.weak_from_this();
    // From here the entry holds the frame; without release, the parameter's destructor would
    // destroy it as well.
    e.handle = routine.release();
    if (!e.handle) return;
    resume(e);
    if (e.handle.done()) {
        e.handle.destroy();
        return;
    }
    // The wait counts from now: a nextFrame() reached in frame 10 is ready once frameCount is 11.
    e.frame = clock_.frameCount;
    e.since = clock_.time;
    routines_.push_back(std::move(e));
}

void Scheduler::callLater(GameObject& target, std::string operation, double seconds,
                          OperationArg arg) {
    calls_.push_back(
        {target.weak_from_this(), std::move(operation), std::move(arg), clock_.time + seconds});
}

bool Scheduler::ready(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return clock_.frameCount > e.frame;
        case RoutineWait::Kind::Seconds:
            // The slack keeps a rounding error in the times from costing one more frame.
            return clock_.time - e.since >= w.seconds - 1e-9;
        case RoutineWait::Kind::Until:
            return !w.test || w.test(w.predicate);
    }
    return true;
}

void Scheduler::step() {
    // Routines started during this pass have already run their first step, so the fixed count
    // leaves them for the next one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry e = routines_[i];
        auto owner = e.owner.lock();
        if (!owner || owner->isDestroyed()) {
            e.handle.destroy();
            // A null handle marks the entry for erase_if below; erasing here would shift the
            // indices.
            routines_[i].handle = nullptr;
            continue;
        }
        if (!ready(e)) continue;
        // Resuming may start routines (appended past `count`): work on a copy of the entry.
        resume(e);
        if (e.handle.done()) {
            e.handle.destroy();
            routines_[i].handle = nullptr;
        } else {
            routines_[i].frame = clock_.frameCount;
            routines_[i].since = clock_.time;
        }
    }
    std::erase_if(routines_, [](const Entry& e) { return e.handle == nullptr; });

    // Delayed calls that are due, in the order they were made.
    std::vector<Call> due;
    // Due calls are moved out before any is sent, because an operation may use callLater and
    // change calls_; a call it adds waits for the next step.
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (clock_.time >= it->due - 1e-9) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due) {
        auto target = call.target.lock();
        if (!target || target->isDestroyed()) continue;
        target->scene().context().sendMessage(*target, call.operation, call.arg);
    }
}

}  // namespace tolvaro

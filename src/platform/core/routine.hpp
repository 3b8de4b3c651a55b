#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/coroutine.hpp"

namespace tolvaro {

class GameObject;
class Log;
struct FrameClock;

/// What a suspended routine waits for. Plain data on purpose: one of our compilers destroys
/// temporaries of a co_await expression twice, so nothing there may own anything.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Until };
    Kind kind = Kind::None;
    double seconds = 0;
    /// For Until: a predicate that lives in the routine's own frame, and how to call it.
    const void* predicate = nullptr;
    bool (*test)(const void*) = nullptr;
};

/// A frame-stepped routine: a coroutine that waits with `co_await nextFrame()`,
/// `co_await waitSeconds(s)` or `co_await waitUntil(pred)`. Start it with
/// Scheduler::start; its first step runs at once.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_ = nullptr;
};

/// Awaitable that records what the routine waits for and suspends it.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

/// Wait until the next frame's routine step.
inline RoutineAwaiter nextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0, nullptr, nullptr}};
}
/// Wait this many seconds of game time.
inline RoutineAwaiter waitSeconds(double seconds) {
    return {{RoutineWait::Kind::Seconds, seconds, nullptr, nullptr}};
}
/// Wait until the predicate holds (checked once per frame). The predicate must be a named
/// local of the routine (`auto done = [&] { ... }; co_await waitUntil(done);`): it is called
/// where it lives, never copied.
template <class Predicate>
RoutineAwaiter waitUntil(const Predicate& predicate) {
    return {{RoutineWait::Kind::Until, 0, &predicate, [](const void* p) {
                 return static_cast<bool>((*static_cast<const Predicate*>(p))());
             }}};
}
template <class Predicate>
RoutineAwaiter waitUntil(const Predicate&& predicate) = delete;  // would dangle

/// Runs frame-stepped routines and delayed calls by name, once per frame, in start order.
/// Both end when the object that owns them is destroyed.
class Scheduler {
  public:
    Scheduler(const FrameClock& clock, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts a routine owned by `owner`; its first step runs before this returns.
    void start(GameObject& owner, Routine routine);
    /// Calls `operation` by name on `target` after `seconds` of game time.
    void callLater(GameObject& target, std::string operation, double seconds,
                   OperationArg arg = {});
    /// Advances every routine whose wait is over and makes due calls.
    void step();
    std::size_t routineCount() const { return routines_.size(); }
    std::size_t pendingCallCount() const { return calls_.size(); }
    /// Drops everything (scene teardown in tests).
    void clear();

  private:
    struct Entry {
        std::weak_ptr<GameObject> owner;
        Routine::Handle handle;
        std::int64_t frame = 0;  // frame in which the current wait began
        double since = 0;        // game time at which the current wait began
    };
    struct Call {
        std::weak_ptr<GameObject> target;
        std::string operation;
        OperationArg arg;
        double due = 0;
    };
    bool ready(const Entry& e) const;
    void resume(Entry& e);

    const FrameClock& clock_;
    Log& log_;
    std::vector<Entry> routines_;
    std::vector<Call> calls_;
};

}  // namespace tolvaro
